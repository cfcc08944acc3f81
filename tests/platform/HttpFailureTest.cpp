// Why a request failed: each situation a customer's network or the firm's site can produce
// comes back to the caller as its own reason; an option libcurl refuses, or a library too old
// for the options, fails every request before a connection is made.

#include "platform/SupportLog.h"
#include "platform/http/CurlLibrary.h"
#include "platform/http/Exchange.h"
#include "platform/http/Http.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace platform::http {
void PrintTo(HttpFailure failure, std::ostream* os)
{
    *os << static_cast<int>(failure) << " (" << describeFailure(failure) << ")";
}
}  // namespace platform::http

using namespace std::chrono_literals;
using platform::http::HttpFailure;
using testsupport::DroppingSite;
using testsupport::HttpOverride;
using testsupport::ScopedTimeouts;
using testsupport::TestCertificates;
using testsupport::TestHttpServer;

namespace {

enum class Request { Probe, LengthQuery, Body };

const char* requestName(Request r)
{
    return r == Request::Probe ? "probe" : r == Request::LengthQuery ? "length query" : "body";
}

struct Extras {
    int64_t expectedLength = -1;
    bool abandon = false;       // the wait pass answers false
    bool refuseWrites = false;  // the body goes to a writer that refuses it
};

// Makes the request and answers the reason the caller is given; a body is read to its end.
HttpFailure failureOf(Request request, const std::string& url, const Extras& extras = {})
{
    const platform::http::WaitPass pass = [abandon = extras.abandon] { return !abandon; };
    HttpFailure failure = HttpFailure::Other;
    switch (request) {
    case Request::Probe:
        platform::http::headStatus(url, pass, &failure);
        return failure;
    case Request::LengthQuery:
        platform::http::contentLength(url, pass, nullptr, &failure);
        return failure;
    case Request::Body: {
        platform::http::BodyWriter writer;
        if (extras.refuseWrites)
            writer = [](const char*, std::size_t) { return false; };
        platform::http::BodyStream body;
        if (!body.open(url, extras.expectedLength, pass, writer))
            return body.failure();
        char block[4096];
        while (body.read(block, sizeof block) > 0) {
        }
        return body.failure();
    }
    }
    return failure;
}

// The sites of the table: one plain server bent per path, an https one whose authority is not
// trusted, and one that drops packets.
struct Sites {
    TestHttpServer plain;
    TestCertificates authority;
    TestCertificates otherAuthority;
    TestHttpServer untrusted{authority.server()};
    platform::http::CertificateAuthorityOverride trust{otherAuthority.authorityFile()};
    DroppingSite dropping;

    Sites()
    {
        plain.setFile("ok.ini", "[velmarassist]\n");
        untrusted.setFile("ok.ini", "[velmarassist]\n");
        HttpOverride slowAnswer;
        slowAnswer.delay = 10s;
        plain.setOverride("slow.ini", slowAnswer);
        HttpOverride stall;
        stall.body.emplace(std::string(1000, 's'));
        stall.stallAfter = 10;
        plain.setOverride("stall.ini", stall);
        HttpOverride longer;
        longer.body.emplace("0123456789");
        longer.announcedLength = 5;
        plain.setOverride("longer.ini", longer);
        HttpOverride cut;
        cut.body.emplace("0123456789");
        cut.dropAfter = 4;
        plain.setOverride("cut.ini", cut);
        HttpOverride away;
        away.status = 302;
        away.location = TestHttpServer::deadBaseUrl().toStdString() + "ok.ini";
        plain.setOverride("away.ini", away);
    }
    std::string at(const char* name) const { return plain.url(name).toStdString(); }
};

struct FailureCase {
    const char* name;
    std::string (*url)(const Sites&);
    Request request;
    HttpFailure expected;
    Extras extras = {};
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HttpFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpFailureTest, TheCallerIsToldWhy)
{
    const FailureCase& c = GetParam();
    Sites sites;
    // Short enough for the stalling servers to be given up within the test, long enough for
    // anything on loopback; a silent server meets the deadline before the pace check.
    ScopedTimeouts timeouts({2s, 2s, 1s, 100, 400ms, 400ms, 60s});
    const HttpFailure failure = failureOf(c.request, c.url(sites), c.extras);
    EXPECT_EQ(failure, c.expected) << requestName(c.request) << ": " << platform::http::describeFailure(failure);
}

std::string okUrl(const Sites& s) { return s.at("ok.ini"); }
std::string deadUrl(const Sites&) { return TestHttpServer::deadBaseUrl().toStdString() + "ok.ini"; }
std::string missingUrl(const Sites& s) { return s.at("missing.ini"); }
std::string slowUrl(const Sites& s) { return s.at("slow.ini"); }
std::string stallUrl(const Sites& s) { return s.at("stall.ini"); }
std::string longerUrl(const Sites& s) { return s.at("longer.ini"); }
std::string cutUrl(const Sites& s) { return s.at("cut.ini"); }
std::string awayUrl(const Sites& s) { return s.at("away.ini"); }
std::string untrustedUrl(const Sites& s) { return s.untrusted.url("ok.ini").toStdString(); }
std::string droppingUrl(const Sites& s) { return (s.dropping.baseUrl() + "ok.ini").toStdString(); }
std::string ftpUrl(const Sites&) { return "ftp://127.0.0.1/assistenza/ok.ini"; }

INSTANTIATE_TEST_SUITE_P(
    , HttpFailureTest,
    ::testing::Values(
        FailureCase{"ProbeAnswered", okUrl, Request::Probe, HttpFailure::None},
        FailureCase{"LengthAnswered", okUrl, Request::LengthQuery, HttpFailure::None},
        FailureCase{"BodyAnswered", okUrl, Request::Body, HttpFailure::None},
        FailureCase{"ProbeRefusedPort", deadUrl, Request::Probe, HttpFailure::Refused},
        FailureCase{"LengthRefusedPort", deadUrl, Request::LengthQuery, HttpFailure::Refused},
        FailureCase{"BodyRefusedPort", deadUrl, Request::Body, HttpFailure::Refused},
        FailureCase{"ProbeNotFound", missingUrl, Request::Probe, HttpFailure::HttpStatus},
        FailureCase{"LengthNotFound", missingUrl, Request::LengthQuery, HttpFailure::HttpStatus},
        FailureCase{"BodyNotFound", missingUrl, Request::Body, HttpFailure::HttpStatus},
        FailureCase{"ProbeServerSilent", slowUrl, Request::Probe, HttpFailure::Timeout},
        FailureCase{"BodyServerSilent", slowUrl, Request::Body, HttpFailure::Timeout},
        FailureCase{"BodyStallsHalfway", stallUrl, Request::Body, HttpFailure::TooSlow},
        FailureCase{"BodyLongerThanAnnounced", longerUrl, Request::Body, HttpFailure::TooLarge},
        FailureCase{"BodyOfAnotherLength", okUrl, Request::Body, HttpFailure::BadLength, {.expectedLength = 3}},
        FailureCase{"BodyCutShort", cutUrl, Request::Body, HttpFailure::ConnectionLost},
        FailureCase{"ProbeWrongCertificate", untrustedUrl, Request::Probe, HttpFailure::Tls},
        FailureCase{"BodyWrongCertificate", untrustedUrl, Request::Body, HttpFailure::Tls},
        FailureCase{"ProbeRedirectedOffTheSite", awayUrl, Request::Probe, HttpFailure::Redirect},
        FailureCase{"BodyRedirectedOffTheSite", awayUrl, Request::Body, HttpFailure::Redirect},
        FailureCase{"ProbeAbandonedByItsWaitPass", droppingUrl, Request::Probe, HttpFailure::Cancelled,
                    {.abandon = true}},
        FailureCase{"BodyRefusedByItsWriter", okUrl, Request::Body, HttpFailure::Write, {.refuseWrites = true}},
        FailureCase{"ProbeOfAnotherScheme", ftpUrl, Request::Probe, HttpFailure::BadAddress}),
    [](const auto& info) { return std::string(info.param.name); });

// The option libcurl is made to refuse, and with what.
CURLoption vetoed = CURLOPT_LASTENTRY;
CURLcode vetoAnswer = CURLE_OK;

class OptionVeto {
public:
    OptionVeto(CURLoption option, CURLcode answer)
    {
        vetoed = option;
        vetoAnswer = answer;
        platform::http::setOptionVetoForTesting([](CURLoption o) { return o == vetoed ? vetoAnswer : CURLE_OK; });
    }
    ~OptionVeto() { platform::http::setOptionVetoForTesting(nullptr); }
    OptionVeto(const OptionVeto&) = delete;
    OptionVeto& operator=(const OptionVeto&) = delete;
};

// An option that keeps a request safe and that libcurl refuses fails the request, and no
// connection is made; an option that only makes it faster or plainer does not. The site is
// https with a pinned authority, so that every option of the TLS check is set.
TEST(HttpOptions, ARefusedSafetyOptionFailsTheRequestBeforeAnyConnection)
{
    const TestCertificates authority;
    TestHttpServer site(authority.server());
    site.setFile("velmarassist.ini", "[velmarassist]\n");
    const std::string url = site.url("velmarassist.ini").toStdString();
    const platform::http::PinnedAuthoritiesOverride pin(
        testsupport::readFile(QString::fromStdString(authority.authorityFile())));

    struct Case {
        CURLoption option;
        const char* name;
        CURLcode answer;
        HttpFailure expected;
    } const cases[] = {
        {CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", CURLE_UNKNOWN_OPTION, HttpFailure::OptionRefused},
        {CURLOPT_SSL_VERIFYHOST, "CURLOPT_SSL_VERIFYHOST", CURLE_BAD_FUNCTION_ARGUMENT, HttpFailure::OptionRefused},
        {CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", CURLE_UNKNOWN_OPTION, HttpFailure::OptionRefused},
        {CURLOPT_CAINFO_BLOB, "CURLOPT_CAINFO_BLOB", CURLE_NOT_BUILT_IN, HttpFailure::OptionRefused},
        {CURLOPT_FOLLOWLOCATION, "CURLOPT_FOLLOWLOCATION", CURLE_UNKNOWN_OPTION, HttpFailure::OptionRefused},
        {CURLOPT_CONNECTTIMEOUT_MS, "CURLOPT_CONNECTTIMEOUT_MS", CURLE_UNKNOWN_OPTION, HttpFailure::OptionRefused},
        {CURLOPT_DEBUGFUNCTION, "CURLOPT_DEBUGFUNCTION", CURLE_UNKNOWN_OPTION, HttpFailure::OptionRefused},
        {CURLOPT_URL, "CURLOPT_URL", CURLE_OUT_OF_MEMORY, HttpFailure::OptionRefused},
        // Clearing the folder of authorities: a TLS library without folders has none to clear,
        // but any other refusal leaves the system's folder trusted.
        {CURLOPT_CAPATH, "CURLOPT_CAPATH", CURLE_NOT_BUILT_IN, HttpFailure::None},
        {CURLOPT_CAPATH, "CURLOPT_CAPATH", CURLE_UNKNOWN_OPTION, HttpFailure::OptionRefused},
        // Only slower or plainer without them.
        {CURLOPT_USERAGENT, "CURLOPT_USERAGENT", CURLE_UNKNOWN_OPTION, HttpFailure::None},
        {CURLOPT_BUFFERSIZE, "CURLOPT_BUFFERSIZE", CURLE_UNKNOWN_OPTION, HttpFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " refused with " + std::to_string(c.answer));
        testsupport::TempFolder folder;
        platform::setSupportLogFolder(folder.path());
        site.clearLog();
        {
            const OptionVeto veto(c.option, c.answer);
            for (Request request : {Request::Probe, Request::LengthQuery, Request::Body})
                EXPECT_EQ(failureOf(request, url), c.expected) << requestName(request);
        }
        platform::setSupportLogFolder(QString());
        const std::string log = testsupport::readFile(folder.path() + "/velmarassist.log");
        if (c.expected == HttpFailure::OptionRefused) {
            EXPECT_EQ(site.acceptedConnections(), 0u);
            EXPECT_NE(log.find(std::string("libcurl rifiuta l'opzione ") + c.name), std::string::npos) << log;
            EXPECT_NE(log.find("nessuna risposta (opzione rifiutata da libcurl)"), std::string::npos) << log;
        } else {
            EXPECT_EQ(site.requests().size(), 3u);
            EXPECT_EQ(log.find("rifiuta"), std::string::npos) << log;
        }
    }
}

// Judges the library by another version number for as long as it lives.
class LibraryVersion {
public:
    explicit LibraryVersion(unsigned number) { platform::http::setCurlVersionForTesting(number); }
    ~LibraryVersion() { platform::http::setCurlVersionForTesting(0); }
    LibraryVersion(const LibraryVersion&) = delete;
    LibraryVersion& operator=(const LibraryVersion&) = delete;
};

TEST(HttpLibrary, ALibraryOlderThanTheOptionsNeedIsRefused)
{
    TestHttpServer site;
    site.setFile("velmarassist.ini", "[velmarassist]\n");
    const std::string url = site.url("velmarassist.ini").toStdString();
    const std::string own = platform::http::libraryStatus();
    EXPECT_EQ(own.rfind("libcurl ", 0), 0u) << own;
    EXPECT_EQ(own.find("rifiutata"), std::string::npos) << own;

    {
        testsupport::TempFolder folder;
        platform::setSupportLogFolder(folder.path());
        const LibraryVersion old(0x075400);  // 7.84.0: no CURLOPT_PROTOCOLS_STR
        const std::string refused = "libcurl 7.84.0 rifiutata: troppo vecchia, serve la 7.85.0 o successiva";
        EXPECT_EQ(platform::http::libraryStatus(), refused);
        for (Request request : {Request::Probe, Request::LengthQuery, Request::Body})
            EXPECT_EQ(failureOf(request, url), HttpFailure::LibraryTooOld) << requestName(request);
        EXPECT_EQ(site.acceptedConnections(), 0u);
        platform::setSupportLogFolder(QString());
        // The refusal is written once, each request's failure with it.
        const std::string log = testsupport::readFile(folder.path() + "/velmarassist.log");
        const std::string line = "libreria HTTP: " + refused + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << log;
        EXPECT_NE(log.find("HEAD " + url + ": nessuna risposta (libcurl troppo vecchia)\n"), std::string::npos) << log;
    }
    {
        const LibraryVersion oldest(0x075500);
        EXPECT_EQ(platform::http::libraryStatus().find("rifiutata"), std::string::npos);
        EXPECT_EQ(failureOf(Request::Body, url), HttpFailure::None);
    }
    EXPECT_EQ(platform::http::libraryStatus(), own);
}

}  // namespace
