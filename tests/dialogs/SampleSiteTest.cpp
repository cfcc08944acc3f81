// The whole road against the bundled sample site: start-up, then HELP, SOS and an alternative
// tool through the acceptance, the transfer and the start. One launch uses the real program
// starter, so the sample tool really runs.

#include "LaunchFixture.h"

#include "launcher/forms/Form1.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/context/Sites.h"
#include "platform/Environment.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QThread>

namespace launchtest {
namespace {

using platform::ShellCall;
using testsupport::ModalDriver;

class SampleSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.serveFolder(VELMAR_SOURCE_DIR "/site");
        context.sites = launcher::SiteAddresses::at(server.baseUrl(), testsupport::TestHttpServer::deadBaseUrl());
        env.variables["LOCALAPPDATA"] = temp.path();
        env.product = "Debian GNU/Linux 12 (bookworm)";
    }
    void TearDown() override
    {
        delete Form3::Instance(context);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString local(const QString& name) const { return temp.path() + "/Velmarassist/" + name; }
    std::string site(const QString& name) const { return testsupport::readFile(VELMAR_SOURCE_DIR "/site/" + name); }

    testsupport::TestHttpServer server;
    testsupport::TempFolder temp;
    platform::EnvironmentOverride env;
    platform::MessageRecorder messages;
    launcher::LauncherContext context;
};

TEST_F(SampleSiteTest, HelpSosAndAnAlternativeToolStart)
{
    Form1 form(context);
    form.Form_Load();
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });

    {
        platform::ShellRecorder shell;
        QTest::mouseClick(form.uxButtons_H1, Qt::LeftButton);  // SOS, fetched
        QTest::mouseClick(form.uxButtons_H1, Qt::LeftButton);  // SOS again: the local copy
        ASSERT_EQ(shell.calls.size(), 2u);
        EXPECT_EQ(shell.calls[0].kind, ShellCall::Start);  // a "#!" script: started directly
        EXPECT_EQ(shell.calls[0].target, local("velmar-sos.sh"));
        EXPECT_EQ(shell.calls[1].kind, ShellCall::Start);
        EXPECT_EQ(testsupport::readFile(local("velmar-sos.sh")), site("velmar-sos.sh"));
        // The sample tools are scripts: no version resource is asked of them, and none is
        // missed aloud.
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();

        form.Check1->setChecked(false);
        QTest::mouseClick(form.uxButtons_H3, Qt::LeftButton);  // "Altro"
        Form3* alternatives = Form3::Instance(context);
        ASSERT_NE(alternatives, nullptr);
        EXPECT_EQ(alternatives->List1->item(0)->text(), "Assistenza via chat");
        EXPECT_EQ(alternatives->List1->item(3)->text(), "Diagnostica disco");
        alternatives->List1->setCurrentRow(3);
        QTest::mouseClick(alternatives->uxButtons_H4, Qt::LeftButton);
        ASSERT_EQ(shell.calls.size(), 3u);
        EXPECT_EQ(shell.calls[2].target, local("velmar-disco.sh"));
        EXPECT_EQ(testsupport::readFile(local("velmar-disco.sh")), site("velmar-disco.sh"));
    }

    // HELP with the real program starter: the fresh copy is made runnable and runs.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QTest::mouseClick(form.uxButtons_H4, Qt::LeftButton);
    oldTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTmp);
    const QString log = temp.path() + "/velmar-sample-tools.log";
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(log) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_NE(testsupport::readFile(log).find("Assistenza HELP avviato"), std::string::npos);
    EXPECT_EQ(driver.seen(), 4);
}

// The demo's main road: HELP on a fresh data folder asks for the clause, fetches the sample
// tool with the main window's busy display and progress, and starts the fresh copy.
TEST_F(SampleSiteTest, HelpGoesThroughAcceptanceDownloadWithProgressAndStart)
{
    Form1 form(context);
    form.Form_Load();
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(form.uxButtons_H4->Caption(), "Help Desk");
    EXPECT_EQ(form.uxButtons_H1->Caption(), "SOS Remoto");
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
    BusyLog busy({form.Label3, form.Shape1, form.Shape2, form.Label4});
    platform::ShellRecorder shell;
    const size_t before = server.requests().size();

    QTest::mouseClick(form.uxButtons_H4, Qt::LeftButton);

    EXPECT_EQ(driver.seen(), 1);
    EXPECT_TRUE(form.Check1->isChecked());
    // The probe, the length query and the transfer, all of the HELP tool.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 3);
    EXPECT_EQ(requests[before].method + " " + requests[before].path, "HEAD /assistenza/velmar-help.sh");
    EXPECT_EQ(requests[before + 1].method + " " + requests[before + 1].path, "GET /assistenza/velmar-help.sh");
    EXPECT_EQ(requests[before + 2].method + " " + requests[before + 2].path, "GET /assistenza/velmar-help.sh");
    EXPECT_EQ(busy.entries, kBusyShowAndHide);
    // The whole file in one block: the bar ends full (5600 twips, 373 pixels) at "100%".
    EXPECT_EQ(form.Label4->text(), "100%");
    EXPECT_EQ(form.Shape1->width(), 5600 / 15);
    EXPECT_FALSE(form.Label4->isVisible());
    EXPECT_EQ(testsupport::readFile(local("velmar-help.sh")), site("velmar-help.sh"));
    // The sample tool is a "#!" script: a program of this system, started directly and runnable.
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].kind, ShellCall::Start);
    EXPECT_EQ(shell.calls[0].target, local("velmar-help.sh"));
    EXPECT_TRUE(shell.calls[0].arguments.isEmpty());
    EXPECT_TRUE(OwnerOnly(local("velmar-help.sh")));
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace launchtest
