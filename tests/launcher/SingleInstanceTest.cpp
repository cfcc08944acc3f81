// One launcher at a time, with real launcher processes: two started together give one window,
// a later start brings the running one's window to the front and ends, and a socket that a
// crashed launcher left is taken over. Also the two options that answer without a window.

#include "launcher/context/LauncherContext.h"
#include "launcher/forms/Form1.h"
#include "platform/SingleInstance.h"
#include "support/FileFacts.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

using testsupport::TempFolder;
using testsupport::TestHttpServer;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    // The launcher's name for its socket or pipe comes from the runtime folder (Linux) or the
    // user's name (Windows): both are this test's own, here and in the launchers it starts.
    void SetUp() override
    {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("USERNAME", QStringLiteral("velmar-test-%1").arg(QCoreApplication::applicationPid()).toLocal8Bit());
    }
    void TearDown() override
    {
        restore("XDG_RUNTIME_DIR", runtimeBefore);
        restore("USERNAME", userBefore);
    }
    static void restore(const char* name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    static std::optional<QByteArray> variable(const char* name)
    {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }

    // A launcher process (the test copy, with both sites down) sharing this test's runtime and
    // data folders.
    std::unique_ptr<QProcess> startLauncher()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LOCALAPPDATA", data.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->start(VELMAR_TEST_LAUNCHER, {TestHttpServer::deadBaseUrl(), TestHttpServer::deadBaseUrl()});
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // Lets this process's events run until the process has ended or the time is up.
    static bool waitForEnd(QProcess& process, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning && clock.elapsed() < ms)
            QTest::qWait(20);
        return process.state() == QProcess::NotRunning;
    }

    static void stop(QProcess& process)
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    static QString serverName() { return platform::SingleInstance::serverName(); }

    const std::optional<QByteArray> runtimeBefore = variable("XDG_RUNTIME_DIR");
    const std::optional<QByteArray> userBefore = variable("USERNAME");
    TempFolder runtime;
    TempFolder data;
};

TEST_F(SingleInstanceTest, TwoStartsTogetherGiveOneLauncher)
{
    std::unique_ptr<QProcess> first = startLauncher();
    std::unique_ptr<QProcess> second = startLauncher();

    // One of them finds the other and ends at once; the other stays with its window.
    QElapsedTimer clock;
    clock.start();
    while (first->state() != QProcess::NotRunning && second->state() != QProcess::NotRunning
           && clock.elapsed() < 20000)
        QTest::qWait(20);
    QTest::qWait(500);
    const bool firstEnded = first->state() == QProcess::NotRunning;
    const bool secondEnded = second->state() == QProcess::NotRunning;
    EXPECT_NE(firstEnded, secondEnded) << "exactly one of the two must end";
    QProcess& ended = firstEnded ? *first : *second;
    EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended.exitCode(), 0);

    // A third start finds the survivor too.
    std::unique_ptr<QProcess> third = startLauncher();
    EXPECT_TRUE(waitForEnd(*third, 20000));
    EXPECT_EQ(third->exitCode(), 0);
    stop(*first);
    stop(*second);
}

// What holds the name when the running launcher starts listening: nothing, the socket a crashed
// launcher left, or a stray file. In every case a later start reaches it, brings its window to
// the front and ends.
TEST_F(SingleInstanceTest, LaterStartRaisesTheRunningWindowAndStaleSocketsAreTakenOver)
{
    enum class Left { Nothing, DeadSocket, PlainFile };
    for (const Left left : {Left::Nothing, Left::DeadSocket, Left::PlainFile}) {
        QFile::remove(serverName());
        if (left == Left::DeadSocket) {
            // Bound and closed without removing its file, as a killed process leaves it. (A
            // named pipe goes with its process: nothing is left to take over there.)
            if (!testsupport::leaveDeadLocalSocket(serverName())) {
                std::printf("[ SKIPPED  ] a dead socket: local sockets leave no file here\n");
                continue;
            }
            ASSERT_TRUE(QFile::exists(serverName()));
        } else if (left == Left::PlainFile) {
#ifdef _WIN32
            std::printf("[ SKIPPED  ] a stray file: a pipe's name is no file's\n");
            continue;
#else
            ASSERT_TRUE(testsupport::writeFile(serverName(), "stray"));
#endif
        }

        platform::SingleInstance running(serverName());
        ASSERT_TRUE(running.becomePrimary()) << int(left);
        launcher::LauncherContext context;
        Form1 form(context);
        QObject::connect(&running, &platform::SingleInstance::activationRequested, &form, &Form1::BringToFront);
        form.showMinimized();
        QSignalSpy asked(&running, &platform::SingleInstance::activationRequested);

        std::unique_ptr<QProcess> later = startLauncher();
        EXPECT_TRUE(waitForEnd(*later, 20000)) << int(left);
        EXPECT_EQ(later->exitCode(), 0) << int(left);
        EXPECT_EQ(asked.count(), 1) << int(left);
        EXPECT_FALSE(form.isMinimized()) << int(left);
        EXPECT_TRUE(form.isVisible()) << int(left);
        stop(*later);
    }
}

#ifndef _WIN32
// A launcher that listens but is still too busy starting to answer (a loaded machine) is
// running: a later start leaves its socket alone and ends, instead of starting a second window.
TEST_F(SingleInstanceTest, ALauncherStillStartingIsNotTakenOver)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(serverName());
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);  // listening, never accepting nor answering

    platform::SingleInstance later(serverName());
    EXPECT_FALSE(later.becomePrimary());
    // Its socket is still the one a connection reaches.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(probe);
    ::close(fd);
}
#endif

// --help and --version answer on standard output without a window: with no display at all
// the launcher would otherwise abort.
TEST(CommandLineTest, HelpAndVersionAnswerWithoutADisplay)
{
    struct Case {
        const char* option;
        const char* starts;
        const char* holds;
    } const cases[] = {
        {"--version", "VelmarAssistenza4 4.0.0\n", "sito principale:"},
        // The libcurl in use is named.
        {"--version", "VelmarAssistenza4 4.0.0\n", "libreria HTTP:        libcurl "},
        {"--help", "Uso: VelmarAssistenza4", "--version"},
        {"-h", "Uso: VelmarAssistenza4", "--help"},
    };
    for (const Case& c : cases) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(env);
        process.start(VELMAR_LAUNCHER, {c.option});
        ASSERT_TRUE(process.waitForFinished(20000)) << c.option;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.option;
        EXPECT_EQ(process.exitCode(), 0) << c.option;
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.starts))) << c.option << ": " << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.holds))) << c.option;
    }
}

}  // namespace
