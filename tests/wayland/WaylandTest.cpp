// The launcher as a Wayland client (run by run_wayland_test.sh under a headless Weston): the
// main window is shown by the compositor, the clause dialog opens over it as its dialog, and
// HELP against the sample site downloads the tool and really starts it.

#include "dialogs/Form2.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/context/Sites.h"
#include "controls/button/uxButtons_H.h"
#include "platform/Environment.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(Wayland, WindowClauseAndDownloadStartTheTool)
{
    ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "run through run_wayland_test.sh";

    testsupport::TestHttpServer server;
    server.serveFolder(VELMAR_SOURCE_DIR "/site");
    testsupport::TempFolder temp;
    platform::EnvironmentOverride env;
    env.variables["LOCALAPPDATA"] = temp.path();
    env.product = "Debian GNU/Linux 12 (bookworm)";
    platform::MessageRecorder messages;

    launcher::LauncherContext context;
    context.sites = launcher::SiteAddresses::at(server.baseUrl(), testsupport::TestHttpServer::deadBaseUrl());
    Form1 form(context);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));
    form.Form_Load();
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(form.uxButtons_H4->Caption(), "Help Desk");

    // The clause: a modal dialog of the main window, shown by the compositor, then accepted.
    bool clauseShown = false;
    QWidget* clauseOwner = nullptr;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* clause = qobject_cast<Form2*>(QApplication::activeModalWidget());
        if (clause == nullptr || clauseShown)
            return;
        clauseShown = QTest::qWaitForWindowExposed(clause, 10000);
        clauseOwner = clause->parentWidget();
        QTest::mouseClick(clause->Check1, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(clause->uxButtons_H1, Qt::LeftButton);  // "Continua"
    });
    answer.start();

    // HELP with the real program starter: the fresh copy runs and notes it in TMPDIR.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QTest::mouseClick(form.uxButtons_H4, Qt::LeftButton);
    oldTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTmp);
    answer.stop();

    EXPECT_TRUE(clauseShown);
    EXPECT_EQ(clauseOwner, &form);
    EXPECT_TRUE(form.Check1->isChecked());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    const QString log = temp.path() + "/velmar-sample-tools.log";
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(log) && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_NE(testsupport::readFile(log).find("Assistenza HELP avviato"), std::string::npos);
}

}  // namespace
