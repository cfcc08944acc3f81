// How the start-up sequence treats an https site: a failed handshake is a failed probe, never a
// reason to ask the same site over http; the configuration's fetch has its own deadline; the
// web-site label opens a site with its own scheme.

#include "controls/button/uxButtons_H.h"
#include "launcher/look/ClickLabel.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/context/Sites.h"
#include "platform/Environment.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;
using testsupport::HttpOverride;
using testsupport::TempFolder;
using testsupport::TestHttpServer;

namespace {

const std::string kIni = "[velmarassist]\nversione=4.0.0\n[1]\nnome=Aiuto\n[2]\nnome=Soccorso\n";

class SecureSitesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.product = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        env.variables["LOCALAPPDATA"] = local.path();
    }

    void load(const QString& primary, const QString& fallback)
    {
        context.sites = launcher::SiteAddresses::at(primary, fallback);
        form = std::make_unique<Form1>(context);
        form->Form_Load();
    }

    TempFolder local;
    platform::EnvironmentOverride env;
    platform::MessageRecorder messages;
    launcher::LauncherContext context;
    std::unique_ptr<Form1> form;
};

// The primary's address is https; what answers there cannot complete the handshake.
enum class BrokenPrimary { UntrustedCertificate, PlainHttpServer };

class HttpsPrimaryTest : public SecureSitesTest, public ::testing::WithParamInterface<BrokenPrimary> {};

TEST_P(HttpsPrimaryTest, AFailedHandshakeIsAFailedProbeAndTheFallbackIsUsed)
{
    const testsupport::TestCertificates untrusted;
    const testsupport::StoreWithoutTheTestAuthority store;
    std::unique_ptr<TestHttpServer> primary = GetParam() == BrokenPrimary::UntrustedCertificate
                                                  ? std::make_unique<TestHttpServer>(untrusted.server())
                                                  : std::make_unique<TestHttpServer>();
    primary->setFile("velmarassist.ini", "[1]\nnome=Contraffatto\n");
    QString primaryUrl = primary->baseUrl();
    primaryUrl.replace(QLatin1String("http://"), QLatin1String("https://"));
    TestHttpServer fallback;
    fallback.setFile("velmarassist.ini", kIni);

    load(primaryUrl, fallback.baseUrl());

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(context.baseUrl, fallback.baseUrl());
    EXPECT_EQ(form->Label2->text(), fallback.host());
    EXPECT_EQ(form->uxButtons_H4->Caption(), "Aiuto");
    // The primary was never asked anything, over https or over http.
    EXPECT_TRUE(primary->requests().empty());
}

INSTANTIATE_TEST_SUITE_P(, HttpsPrimaryTest,
                         ::testing::Values(BrokenPrimary::UntrustedCertificate, BrokenPrimary::PlainHttpServer),
                         [](const auto& info) {
                             return info.param == BrokenPrimary::UntrustedCertificate ? "UntrustedCertificate"
                                                                                      : "PlainHttpServer";
                         });

// A site that answers the probes at once but sends the configuration just fast enough for the
// pace check holds the start-up only for the configuration's deadline; the earlier copy stays.
TEST_F(SecureSitesTest, TheConfigurationsFetchEndsAtItsDeadline)
{
    TestHttpServer primary;
    primary.setFile("velmarassist.ini", kIni + std::string(100'000, ';'));
    HttpOverride drip;
    drip.tricklePerSecond = 2000;  // about 50 s for the whole file
    primary.setOverride("velmarassist.ini", drip);
    ASSERT_TRUE(QDir().mkpath(local.file("Velmarassist")));
    const std::string earlier = "[1]\nnome=Prima\n[2]\nnome=Dopo\n";
    ASSERT_TRUE(testsupport::writeFile(local.file("Velmarassist/velmarassist.ini"), earlier));

    platform::http::Timeouts timeouts;
    timeouts.configuration = 1s;
    const testsupport::ScopedTimeouts shortened(timeouts);
    QElapsedTimer clock;
    clock.start();
    load(primary.baseUrl(), TestHttpServer::deadBaseUrl());

    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(testsupport::readFile(local.file("Velmarassist/velmarassist.ini")), earlier);
    EXPECT_EQ(form->uxButtons_H4->Caption(), "Prima");
}

TEST(SiteHomeAddress, OpensTheSiteWithItsOwnScheme)
{
    const auto sites = launcher::SiteAddresses::at("https://www.velmar.it/assistenza/", "http://assistenza.velmar.it/assistenza/");
    struct Case {
        const char* host;
        const char* inUse;
        const char* opened;
    };
    const Case cases[] = {
        {"www.velmar.it", "https://www.velmar.it/assistenza/", "https://www.velmar.it"},
        {"www.velmar.it", "", "https://www.velmar.it"},  // no site answered: still the configured scheme
        {"assistenza.velmar.it", "", "http://assistenza.velmar.it"},
        {"assistenza.velmar.it", "http://assistenza.velmar.it/assistenza/", "http://assistenza.velmar.it"},
        {"altro.example", "", "http://altro.example"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher::SiteHomeAddress(sites, c.host, c.inUse), c.opened) << c.host << " / " << c.inUse;
}

}  // namespace
