// The overall deadlines of requests: a server that keeps a request alive with endless interim
// responses or headers a byte at a time (fast enough for the pace check) is given up once the
// request's deadline has passed, and a body that drips is given up once the caller's deadline
// has passed.

#include "platform/http/Http.h"
#include "support/ScriptedSite.h"
#include "support/TestHttpServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;
using testsupport::HttpOverride;
using testsupport::ScopedTimeouts;
using testsupport::ScriptedSite;
using testsupport::TestHttpServer;

namespace {

// Short deadlines; the connection timeouts and the pace check keep their defaults, which
// these servers never trip within the test's time.
platform::http::Timeouts shortDeadlines()
{
    platform::http::Timeouts t;
    t.probe = 500ms;
    t.headers = 500ms;
    return t;
}

// Interim responses, about 1,250 bytes a second, never a final one.
void endlessContinue(ScriptedSite::Connection& c)
{
    while (c.send("HTTP/1.1 100 Continue\r\n\r\n") && c.pause(20ms)) {
    }
}

// A status line, then one header that grows by a byte every 5 ms and never ends.
void headersByteAByte(ScriptedSite::Connection& c)
{
    if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Filler: "))
        return;
    while (c.send("a") && c.pause(5ms)) {
    }
}

enum class Request { Probe, LengthQuery, Body };

struct DeadlineCase {
    const char* name;
    void (*script)(ScriptedSite::Connection&);
    Request request;
};

void PrintTo(const DeadlineCase& c, std::ostream* os) { *os << c.name; }

class HttpDeadlineTest : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(HttpDeadlineTest, AServerThatNeverFinishesItsHeadersIsGivenUp)
{
    const DeadlineCase& c = GetParam();
    ScriptedSite site(c.script);
    const std::string url = (site.baseUrl() + "velmarassist.ini").toStdString();
    ScopedTimeouts timeouts(shortDeadlines());

    QElapsedTimer clock;
    clock.start();
    switch (c.request) {
    case Request::Probe:
        EXPECT_EQ(platform::http::headStatus(url), 0);
        break;
    case Request::LengthQuery:
        EXPECT_EQ(platform::http::contentLength(url), -1);
        break;
    case Request::Body: {
        platform::http::BodyStream body;
        EXPECT_FALSE(body.open(url));
        break;
    }
    }
    EXPECT_GE(clock.elapsed(), 450);   // the deadline, not something sooner, ended it
    EXPECT_LT(clock.elapsed(), 3000);
}

INSTANTIATE_TEST_SUITE_P(, HttpDeadlineTest,
                         ::testing::Values(DeadlineCase{"ProbeEndlessContinue", endlessContinue, Request::Probe},
                                           DeadlineCase{"ProbeHeadersByteAByte", headersByteAByte, Request::Probe},
                                           DeadlineCase{"LengthEndlessContinue", endlessContinue, Request::LengthQuery},
                                           DeadlineCase{"LengthHeadersByteAByte", headersByteAByte, Request::LengthQuery},
                                           DeadlineCase{"BodyEndlessContinue", endlessContinue, Request::Body},
                                           DeadlineCase{"BodyHeadersByteAByte", headersByteAByte, Request::Body}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpDeadline, DefaultsAreThirtySecondsAProbeAndSixtyTheConfiguration)
{
    const platform::http::Timeouts defaults;
    EXPECT_EQ(defaults.probe, 30s);
    EXPECT_EQ(defaults.headers, 30s);
    EXPECT_EQ(defaults.configuration, 60s);
}

// A body that drips just fast enough for the pace check holds the caller only until the
// deadline it gave; the deadline is shared, so a request made after it is spent fails at once.
TEST(HttpDeadline, TheCallersDeadlineEndsADrippingBody)
{
    TestHttpServer server;
    server.setFile("velmarassist.ini", std::string(50'000, 'v'));
    HttpOverride drip;
    drip.tricklePerSecond = 2000;  // 25 s for the whole body
    server.setOverride("velmarassist.ini", drip);
    const std::string url = server.url("velmarassist.ini").toStdString();

    platform::http::Deadline deadline(700ms);
    QElapsedTimer clock;
    clock.start();
    platform::http::BodyStream body;
    ASSERT_TRUE(body.open(url, 50'000, {}, {}, &deadline));
    char block[4096];
    std::ptrdiff_t got = 0;
    int64_t total = 0;
    while ((got = body.read(block, sizeof block)) > 0)
        total += got;
    EXPECT_EQ(got, -1);
    EXPECT_LT(total, 50'000);
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(deadline.passed());

    server.clearLog();
    EXPECT_EQ(platform::http::contentLength(url, {}, &deadline), -1);
    EXPECT_TRUE(server.requests().empty());  // not even asked
}

}  // namespace
