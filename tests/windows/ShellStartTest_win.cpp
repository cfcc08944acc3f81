// A real Windows tool, built with its version resource by windres, fetched from a loopback site
// into the data folder, read by the version reader and started through the shell's "open".

#include "launcher/toollaunch/ToolLaunch.h"
#include "platform/Messages.h"
#include "platform/OpenedFile.h"
#include "platform/Shell.h"
#include "services/transfer/Download.h"
#include "services/version/Versione.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Discards progress; the download is judged only by the file it leaves.
class NoProgress final : public services::ProgressSink {
public:
    void setBarWidthTwips(int) override {}
    void setPercentCaption(const QString&) override {}
};

QByteArray toolBytes()
{
    QFile tool(QStringLiteral(VELMAR_MARKER_TOOL));
    return tool.open(QIODevice::ReadOnly) ? tool.readAll() : QByteArray();
}

// Polls every 100 ms while events run, for up to 30 s. The final check counts a file that appears
// at the last moment.
bool waitFor(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < 30000)
        QTest::qWait(100);
    return QFile::exists(path);
}

TEST(WindowsShell, AFetchedToolCarriesItsVersionAndStartsThroughTheShell)
{
    const QByteArray bytes = toolBytes();
    ASSERT_FALSE(bytes.isEmpty());
    testsupport::TestHttpServer server;
    server.setFile("marker-tool.exe", bytes.toStdString());
    testsupport::TempFolder data;
    const QString local = data.file("marker-tool.exe");

    NoProgress sink;
    // The result is not checked here; comparing the bytes below does that.
    services::DownloadFile(server.url("marker-tool.exe"), local, sink);
    ASSERT_EQ(testsupport::readFile(local), bytes.toStdString());

    platform::MessageRecorder messages;
    const services::FileVersionRecord version = services::ReadFileVersion(local);
    EXPECT_TRUE(messages.recorded.empty());
    // These values come from the tool's own version resource.
    EXPECT_EQ(version.FileVersion, "1.2.3.4");
    EXPECT_EQ(version.ProductVersion, "1.2.0.0");
    EXPECT_EQ(version.FileFlags, "PreRel");
    EXPECT_EQ(version.FileOS, "NT-Win32");
    EXPECT_EQ(version.FileType, "App");

    const platform::OpenedFile opened = platform::OpenedFile::open(local);
    ASSERT_TRUE(opened.isOpen());
    // The tool leaves local plus ".ran" when it runs, so that file appearing proves the shell
    // started it.
    EXPECT_TRUE(launcher::StartOrOpen(opened, nullptr));
    EXPECT_TRUE(waitFor(local + ".ran"));
}

}  // namespace
