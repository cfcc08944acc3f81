// The Windows program's main road, on a real window system (Wine's, on a virtual display): HELP
// against a loopback site asks for the clause, fetches a real Windows tool (with a version
// resource) showing the main window's progress, and starts it through the shell, which leaves
// a marker file. The next click starts the copy at once, its version read through the platform;
// a body shorter than announced shows the failure and starts nothing.

#include "dialogs/LaunchFixture.h"

#include "launcher/forms/Form1.h"
#include "launcher/look/ShapeWidget.h"

#include <QElapsedTimer>
#include <QLabel>

namespace {

using launchtest::Answer;
using testsupport::HttpOverride;
using testsupport::ModalDriver;

std::string toolBytes()
{
    QFile tool(QStringLiteral(VELMAR_MARKER_TOOL));
    return tool.open(QIODevice::ReadOnly) ? tool.readAll().toStdString() : std::string();
}

// Waits up to timeoutMs for path to appear, letting the event loop run.
bool appears(const QString& path, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < timeoutMs)
        QTest::qWait(100);
    return QFile::exists(path);
}

class WindowsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        launchtest::PointAt(context, server, temp);
        QDir().mkpath(context.dataFolder);
        // The tool's own version, as its resource states it.
        ASSERT_TRUE(testsupport::writeFile(local("velmarassist.ini"),
                                           "[1]\nnome=HELP\neseguibile=marker-tool.exe\nversione=1.2.3.4\n"));
        ASSERT_FALSE(tool.empty());
        server.setFile("marker-tool.exe", tool);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QString local(const QString& name) const { return context.dataFolder + QLatin1Char('/') + name; }

    void clickHelp()
    {
        ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
        QTest::mouseClick(form.uxButtons_H4, Qt::LeftButton);
        clauseShown = driver.seen();
    }

    const std::string tool = toolBytes();
    testsupport::TestHttpServer server;
    testsupport::TempFolder temp;
    launcher::LauncherContext context;
    platform::MessageRecorder messages;
    Form1 form{context};
    int clauseShown = 0;
};

TEST_F(WindowsEndToEnd, HelpFetchesTheToolStartsItAndReusesTheCopy)
{
    launchtest::BusyLog busy({form.Label3, form.Shape1, form.Shape2, form.Label4});
    clickHelp();
    EXPECT_EQ(clauseShown, 1);
    EXPECT_EQ(busy.entries, launchtest::kBusyShowAndHide);
    EXPECT_EQ(form.Label4->text(), "100%");
    EXPECT_EQ(testsupport::readFile(local("marker-tool.exe")), tool);
    EXPECT_TRUE(appears(local("marker-tool.exe.ran"), 30000));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();

    // Again (the clause is asked for every launch): the copy carries the configured version,
    // read through the platform, so it starts without a transfer.
    ASSERT_TRUE(QFile::remove(local("marker-tool.exe.ran")));
    server.clearLog();
    clickHelp();
    EXPECT_EQ(clauseShown, 1);
    EXPECT_EQ(server.count("GET", "marker-tool.exe"), 0u);
    EXPECT_TRUE(appears(local("marker-tool.exe.ran"), 30000));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(WindowsEndToEnd, AShortBodyShowsTheFailureAndStartsNothing)
{
    HttpOverride shortBody;
    shortBody.announcedLength = tool.size() * 2;
    server.setOverride("marker-tool.exe", shortBody);
    clickHelp();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], "Download non riuscito: riprovare più tardi");
    EXPECT_FALSE(QFile::exists(local("marker-tool.exe")));
    EXPECT_FALSE(appears(local("marker-tool.exe.ran"), 3000));
}

}  // namespace
