// What the HTTP layer shows the server (its User-Agent) and whom it trusts over https when the
// build pins its own certificate authorities.

#include "platform/http/Http.h"
#include "support/BuiltInTrust.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <string>

using platform::http::CertificateAuthorityOverride;
using platform::http::PinnedAuthoritiesOverride;
using testsupport::TestCertificates;
using testsupport::TestHttpServer;

namespace {

#ifdef _WIN32
const char* const kUserAgent = "VelmarAssistenza/4.0.0 (Windows)";
#else
const char* const kUserAgent = "VelmarAssistenza/4.0.0 (Linux)";
#endif

TEST(HttpUserAgent, EveryRequestNamesTheLauncherAndItsVersion)
{
    EXPECT_EQ(platform::http::userAgent(), kUserAgent);

    TestHttpServer server;
    server.setFile("velmarassist.ini", "[velmarassist]\n");
    const std::string url = server.url("velmarassist.ini").toStdString();
    EXPECT_EQ(platform::http::headStatus(url), 200);
    EXPECT_EQ(platform::http::contentLength(url), 15);
    platform::http::BodyStream body;
    ASSERT_TRUE(body.open(url));
    char block[64];
    while (body.read(block, sizeof block) > 0) {
    }

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests) {
        const auto agent = r.headers.find("User-Agent");
        ASSERT_NE(agent, r.headers.end()) << r.method;
        EXPECT_EQ(agent->second, kUserAgent) << r.method;
    }
}

TEST(HttpPinnedAuthorities, TheBuildPinsExactlyTheFileItWasGiven)
{
    const QString file = QStringLiteral(VELMAR_BUILT_CA_FILE);
    EXPECT_EQ(testsupport::builtInPinnedAuthorities(), file.isEmpty() ? std::string() : testsupport::readFile(file));
}

// Two authorities of the same name: the site of the pinned one is used; the other one's site is
// refused although the store the launcher would otherwise use (the test override) trusts it.
TEST(HttpPinnedAuthorities, OnlyThePinnedAuthorityIsTrusted)
{
    const TestCertificates pinnedAuthority;
    const TestCertificates otherAuthority;
    TestHttpServer pinnedSite(pinnedAuthority.server());
    TestHttpServer otherSite(otherAuthority.server());
    pinnedSite.setFile("velmarassist.ini", "x");
    otherSite.setFile("velmarassist.ini", "x");
    const std::string pinnedUrl = pinnedSite.url("velmarassist.ini").toStdString();
    const std::string otherUrl = otherSite.url("velmarassist.ini").toStdString();
    const CertificateAuthorityOverride trustedOtherwise(otherAuthority.authorityFile());

    // Without a pin the store decides.
    EXPECT_EQ(platform::http::headStatus(otherUrl), 200);
    EXPECT_EQ(platform::http::headStatus(pinnedUrl), 0);
    otherSite.clearLog();

    const PinnedAuthoritiesOverride pin(testsupport::readFile(QString::fromStdString(pinnedAuthority.authorityFile())));
    EXPECT_EQ(platform::http::headStatus(pinnedUrl), 200);
    EXPECT_EQ(platform::http::contentLength(pinnedUrl), 1);
    EXPECT_EQ(platform::http::headStatus(otherUrl), 0);
    EXPECT_EQ(platform::http::contentLength(otherUrl), -1);
    platform::http::BodyStream body;
    EXPECT_FALSE(body.open(otherUrl));
    EXPECT_TRUE(otherSite.requests().empty());

    // The host name is still checked against the pinned authority's certificate.
    std::string otherName = pinnedUrl;
    otherName.replace(otherName.find("127.0.0.1"), 9, "localhost");
    EXPECT_EQ(platform::http::headStatus(otherName), 0);
}

}  // namespace
