// Transfers that keep the window live and cannot run without bound: event passes while the
// server is slow or silent, the pace limit, the size limit, and stopping a transfer.

#include "DownloadFixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::chrono_literals;
using downloadtest::bytes;
using downloadtest::DownloadTest;
using downloadtest::entries;
using services::TransferResult;
using testsupport::HttpOverride;
using testsupport::readFile;
using testsupport::ScopedTimeouts;
using testsupport::writeFile;

namespace {

// The longest time between two event passes while it exists: a zero-interval timer fires once
// in every pass.
class EventPassGaps {
public:
    EventPassGaps()
    {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.elapsed() - last_);
            last_ = clock_.elapsed();
        });
        timer_.start(0);
    }
    qint64 longestMs() const { return std::max(longest_, clock_.elapsed() - last_); }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Whether the client end of a loopback connection from this port is still established.
bool clientConnectionOpen(int port)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const size_t colon = local.find(':');
        if (colon != std::string::npos && std::stoi(local.substr(colon + 1), nullptr, 16) == port && state == "01")
            return true;
    }
    return false;
}

struct LiveCase {
    const char* name;
    HttpOverride answer;
    size_t size;
    qint64 atLeastMs;  // how long the server keeps the transfer waiting
};

class WindowStaysLiveTest : public DownloadTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(WindowStaysLiveTest, EventsRunWhileTheServerKeepsUsWaiting)
{
    const LiveCase& c = GetParam();
    server.setFile("tool.exe", bytes(c.size));
    server.setOverride("tool.exe", c.answer);
    QElapsedTimer clock;
    clock.start();
    EventPassGaps gaps;

    EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink, {}),
              TransferResult::Complete);

    EXPECT_GE(clock.elapsed(), c.atLeastMs);
    EXPECT_LT(gaps.longestMs(), 250);  // the design aims at 50 ms; the margin is for a loaded machine
    EXPECT_EQ(readFile(folder.file("tool.exe")), bytes(c.size));
}

HttpOverride slowToAnswer()
{
    HttpOverride o;
    o.delay = 600ms;  // before the length query's answer and the body's
    return o;
}
HttpOverride stallingMidBody()
{
    HttpOverride o;
    o.stallAfter = 5000;
    o.stallFor = 1500ms;
    return o;
}
HttpOverride trickling()
{
    HttpOverride o;
    o.tricklePerSecond = 2000;  // a 4096-byte block would take two seconds
    return o;
}

INSTANTIATE_TEST_SUITE_P(, WindowStaysLiveTest,
                         ::testing::Values(LiveCase{"SlowToAnswer", slowToAnswer(), 6000, 1200},
                                           LiveCase{"StallingMidBody", stallingMidBody(), 10000, 1500},
                                           LiveCase{"Trickling", trickling(), 3000, 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

// Blocks that follow each other without any wait for the server (here each one takes the sink
// a millisecond to show) still let timers and input run every few milliseconds, not only while
// the server keeps the transfer waiting.
TEST_F(DownloadTest, EventsRunWhileBlocksFollowEachOtherWithoutWaiting)
{
    const size_t size = 512 * 4096;
    server.setFile("tool.exe", bytes(size));
    sink.onCaption = [] {
        QElapsedTimer busy;
        busy.start();
        while (busy.nsecsElapsed() < 1'000'000) {
        }
    };
    QElapsedTimer clock;
    clock.start();
    EventPassGaps gaps;

    EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink, {}),
              TransferResult::Complete);

    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_LT(gaps.longestMs(), 250);  // the design aims at 5 ms; the margin is for a loaded machine
    EXPECT_EQ(readFile(folder.file("tool.exe")), bytes(size));
}

// Too slow a server fails the transfer, with the pace window shortened to half a second.
class TooSlowTest : public DownloadTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(TooSlowTest, FailsAndKeepsThePreviousFile)
{
    const LiveCase& c = GetParam();
    ScopedTimeouts timeouts({1s, 1s, 500ms, 100});
    server.setFile("tool.exe", bytes(c.size));
    server.setOverride("tool.exe", c.answer);
    const QString dest = folder.file("tool.exe");
    ASSERT_TRUE(writeFile(dest, "previous"));
    QElapsedTimer clock;
    clock.start();

    EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), dest, sink, {}), TransferResult::Failed);

    EXPECT_GE(clock.elapsed(), c.atLeastMs);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(readFile(dest), "previous");
    EXPECT_EQ(entries(folder.path()), QStringList{"tool.exe"});
}

HttpOverride silent()
{
    HttpOverride o;
    o.delay = 1h;  // until the server stops
    return o;
}
HttpOverride stallingForGood()
{
    HttpOverride o;
    o.stallAfter = 5000;
    return o;
}
HttpOverride dripping()
{
    HttpOverride o;
    o.tricklePerSecond = 20;  // a fifth of the least allowed
    return o;
}

INSTANTIATE_TEST_SUITE_P(, TooSlowTest,
                         ::testing::Values(LiveCase{"SilentBeforeAnswering", silent(), 100, 500},
                                           LiveCase{"StallingMidBody", stallingForGood(), 10000, 500},
                                           LiveCase{"Dripping", dripping(), 10000, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, ABodyOverTheSizeLimitIsNotRequested)
{
    server.setFile("velmarassist.ini", bytes(2000));
    const QString dest = folder.file("velmarassist.ini");
    ASSERT_TRUE(writeFile(dest, "previous"));

    EXPECT_EQ(services::DownloadFile(server.url("velmarassist.ini"), dest, sink, {1999, {}}), TransferResult::Failed);
    EXPECT_EQ(readFile(dest), "previous");
    EXPECT_EQ(server.count("GET", "velmarassist.ini"), 1u);  // the length query only
    EXPECT_TRUE(sink.captions.isEmpty());

    EXPECT_EQ(services::DownloadFile(server.url("velmarassist.ini"), dest, sink, {2000, {}}), TransferResult::Complete);
    EXPECT_EQ(readFile(dest), bytes(2000));
}

// Stopping a transfer at each point where it can be: the result says so, the previous file
// stays byte for byte, no temporary file is left and the connection is closed at once.
struct CancelCase {
    const char* name;
    HttpOverride answer;
    bool atFirstBlock;    // stop from the first block's event pass, else from a timer while waiting
    size_t requestsMade;  // the length query, and the body unless stopped before it
};

class CancelTest : public DownloadTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, LeavesEverythingAsItWas)
{
    const CancelCase& c = GetParam();
    server.setFile("tool.exe", bytes(50000));
    server.setOverride("tool.exe", c.answer);
    const QString dest = folder.file("tool.exe");
    ASSERT_TRUE(writeFile(dest, "previous"));

    bool stop = false;
    int port = -1;
    bool openWhenStopped = false;
    const auto stopNow = [&] {
        if (stop)
            return;
        stop = true;
        port = server.requests().back().remotePort;
        openWhenStopped = clientConnectionOpen(port);
    };
    if (c.atFirstBlock)
        sink.onCaption = stopNow;
    else
        QTimer::singleShot(200, stopNow);
    QElapsedTimer clock;
    clock.start();

    services::TransferOptions options;
    options.cancelled = [&] { return stop; };
    EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), dest, sink, options), TransferResult::Cancelled);

    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(readFile(dest), "previous");
    EXPECT_EQ(entries(folder.path()), QStringList{"tool.exe"});
    EXPECT_EQ(server.count("GET", "tool.exe"), c.requestsMade);
    EXPECT_TRUE(openWhenStopped);
    EXPECT_FALSE(clientConnectionOpen(port));
}

HttpOverride plain() { return HttpOverride{}; }
HttpOverride dripFor400BytesASecond()
{
    HttpOverride o;
    o.tricklePerSecond = 400;
    return o;
}

INSTANTIATE_TEST_SUITE_P(, CancelTest,
                         ::testing::Values(CancelCase{"WhileTheLengthQueryWaits", silent(), false, 1},
                                           CancelCase{"WhileTheBodyStalls", stallingForGood(), false, 2},
                                           CancelCase{"WhileTheBodyTrickles", dripFor400BytesASecond(), false, 2},
                                           CancelCase{"AfterABlock", plain(), true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
