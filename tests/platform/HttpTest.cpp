// The HTTP layer's limits: redirections that stay on the site, the probe's own connection
// timeout, the wait pass while a request waits, and the pace check's averaging.

#include "platform/http/Http.h"
#include "platform/http/Pace.h"
#include "support/TestHttpServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testsupport::DroppingSite;
using testsupport::HttpOverride;
using testsupport::ScopedTimeouts;
using testsupport::TestHttpServer;

namespace {

HttpOverride redirectTo(const std::string& location)
{
    HttpOverride o;
    o.status = 302;
    o.location = location;
    return o;
}

TEST(HttpRedirect, FollowedOnlyWithinTheSite)
{
    TestHttpServer server;
    TestHttpServer elsewhere;
    server.setFile("/altrove/tool.exe", std::string(700, 't'));
    elsewhere.setFile("tool.exe", std::string(700, 'x'));
    server.setOverride("same.exe", redirectTo("/altrove/tool.exe"));

    using platform::http::contentLength;
    using platform::http::headStatus;
    EXPECT_EQ(headStatus(server.url("same.exe").toStdString()), 200);
    EXPECT_EQ(contentLength(server.url("same.exe").toStdString()), 700);

    // Another port, another host name for the same machine, another scheme: the redirection's
    // own answer is the last one, and no request goes there.
    const std::string port = elsewhere.url("tool.exe").toStdString();
    const std::string hostName = "http://localhost:" + std::to_string(server.port()) + "/altrove/tool.exe";
    const std::string scheme = "https://127.0.0.1:" + std::to_string(server.port()) + "/altrove/tool.exe";
    for (const std::string& target : {port, hostName, scheme, std::string("ftp://127.0.0.1/altrove/tool.exe")}) {
        SCOPED_TRACE(target);
        server.setOverride("away.exe", redirectTo(target));
        server.clearLog();
        EXPECT_EQ(headStatus(server.url("away.exe").toStdString()), 302);
        EXPECT_EQ(contentLength(server.url("away.exe").toStdString()), -1);
        platform::http::BodyStream body;
        EXPECT_FALSE(body.open(server.url("away.exe").toStdString()));
        EXPECT_EQ(server.requestLines(), (std::vector<std::string>{"HEAD /assistenza/away.exe", "GET /assistenza/away.exe",
                                                                   "GET /assistenza/away.exe"}));
    }
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST(HttpRedirect, ALoopEndsAfterTenHops)
{
    TestHttpServer server;
    server.setOverride("loop.exe", redirectTo("/assistenza/loop.exe"));

    EXPECT_EQ(platform::http::headStatus(server.url("loop.exe").toStdString()), 302);
    EXPECT_EQ(server.count("HEAD", "loop.exe"), 11u);
}

TEST(HttpTimeouts, TwoSitesThatDropPacketsAreGivenUpWithin25Seconds)
{
    // The defaults: two probes that each wait for the full connection timeout leave time for
    // the rest of the start-up.
    const platform::http::Timeouts defaults;
    EXPECT_LE(2 * defaults.probeConnect, 20s);
    EXPECT_GE(defaults.connect, defaults.probeConnect);
}

TEST(HttpTimeouts, TheProbeHasItsOwnConnectionTimeout)
{
    DroppingSite site;
    const std::string url = (site.baseUrl() + "velmarassist.ini").toStdString();
    QElapsedTimer clock;
    {
        ScopedTimeouts shortProbe({20s, 300ms, 60s, 100});
        clock.start();
        EXPECT_EQ(platform::http::headStatus(url), 0);
        EXPECT_LT(clock.elapsed(), 3000);
    }
    {
        // The length query and the body use the transfer's timeout instead.
        ScopedTimeouts shortTransfer({300ms, 20s, 60s, 100});
        clock.restart();
        EXPECT_EQ(platform::http::contentLength(url), -1);
        platform::http::BodyStream body;
        EXPECT_FALSE(body.open(url));
        EXPECT_LT(clock.elapsed(), 3000);
    }
}

TEST(HttpWaitPass, RunsWhileARequestWaitsAndCanAbandonIt)
{
    DroppingSite site;
    const std::string url = (site.baseUrl() + "velmarassist.ini").toStdString();
    ScopedTimeouts timeouts({1s, 1s, 60s, 100});
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longestGap = 0;
    int passes = 0;
    const auto recordGap = [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
        ++passes;
    };

    EXPECT_EQ(platform::http::headStatus(url, [&] {
                  recordGap();
                  return true;
              }),
              0);
    EXPECT_GE(passes, 10);
    EXPECT_LT(longestGap, 250);

    // Answering false ends the request at the next pass, long before its timeout.
    ScopedTimeouts slow({20s, 20s, 60s, 100});
    clock.restart();
    EXPECT_EQ(platform::http::contentLength(url, [&] { return clock.elapsed() < 100; }), -1);
    EXPECT_LT(clock.elapsed(), 1000);
}

// Within a KeepAlive scope a length query reads a small body to its end, so that the request
// after it reuses the connection; a large body, or one that does not come at once, is cut off
// (closing the connection), and the length is answered either way.
struct LengthQueryCase {
    const char* name;
    uint64_t bodySize;
    std::optional<uint64_t> stallAfter;
    size_t connections;  // accepted for the length query and one probe after it
};

class LengthQueryConnectionTest : public ::testing::TestWithParam<LengthQueryCase> {};

TEST_P(LengthQueryConnectionTest, KeepsTheConnectionOnlyForASmallBodyThatArrives)
{
    const LengthQueryCase& c = GetParam();
    TestHttpServer server;
    server.setFile("velmarassist.ini", std::string(c.bodySize, 'v'));
    HttpOverride answer;
    answer.stallAfter = c.stallAfter;
    if (c.stallAfter)
        server.setOverride("velmarassist.ini", answer);
    const std::string url = server.url("velmarassist.ini").toStdString();

    QElapsedTimer clock;
    clock.start();
    {
        platform::http::KeepAlive keepAlive;
        EXPECT_EQ(platform::http::contentLength(url), static_cast<int64_t>(c.bodySize));
        EXPECT_EQ(platform::http::headStatus(url), 200);
    }
    EXPECT_LT(clock.elapsed(), 1000);  // a stalled body is not waited for
    EXPECT_EQ(server.acceptedConnections(), c.connections);
}

INSTANTIATE_TEST_SUITE_P(, LengthQueryConnectionTest,
                         ::testing::Values(LengthQueryCase{"SmallBody", 700, std::nullopt, 1},
                                           LengthQueryCase{"EmptyBody", 0, std::nullopt, 1},
                                           LengthQueryCase{"LargeBody", 5 * 1024 * 1024, std::nullopt, 2},
                                           LengthQueryCase{"SmallBodyThatStalls", 700, 100, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pace check, driven by hand: one row per shape of arrival over a 60-second window that
// needs 100 bytes a second, advanced one second at a time.
struct PaceCase {
    const char* name;
    int64_t (*bytesInSecond)(int second);
    int failsAfterSeconds;  // 0: never within the run
};

class PaceTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceTest, FailsOnlyWhenAWindowAveragesTooLittle)
{
    const PaceCase& c = GetParam();
    platform::http::Pace pace(60s, 100);
    int failedAt = 0;
    for (int second = 1; second <= 300 && failedAt == 0; ++second) {
        pace.received(c.bytesInSecond(second));
        if (!pace.advance(1s))
            failedAt = second;
    }
    EXPECT_EQ(failedAt, c.failsAfterSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    , PaceTest,
    ::testing::Values(PaceCase{"Silent", [](int) -> int64_t { return 0; }, 60},
                      PaceCase{"OneByteASecond", [](int) -> int64_t { return 1; }, 60},
                      PaceCase{"JustUnderTheRate", [](int) -> int64_t { return 99; }, 60},
                      PaceCase{"AtTheRate", [](int) -> int64_t { return 100; }, 0},
                      // Bursts averaging the rate pass, however uneven.
                      PaceCase{"BurstsEveryTwentySeconds", [](int s) -> int64_t { return s % 20 == 1 ? 2000 : 0; }, 0},
                      // A fast start does not buy a minute of silence later on.
                      PaceCase{"FastThenSilent", [](int s) -> int64_t { return s <= 30 ? 100'000 : 0; }, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pace, ItsClockIsTheWaitingItIsGiven)
{
    // No wall clock: only the waits handed to it count, so time the caller spends elsewhere
    // between them is never taken for a slow server.
    platform::http::Pace pace(1s, 100);
    pace.received(100);
    EXPECT_TRUE(pace.advance(900ms));
    EXPECT_TRUE(pace.advance(100ms));
    EXPECT_FALSE(pace.advance(1s));
}

}  // namespace
