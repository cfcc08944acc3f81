// The two probes and the site addresses.

#include "launcher/context/Probes.h"
#include "launcher/context/Sites.h"
#include "services/transfer/Download.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::HttpOverride;
using testsupport::TempFolder;
using testsupport::TestHttpServer;
using testsupport::writeFile;

namespace {

// ---- HttpExists ----------------------------------------------------------------------

TEST(HttpExists, AnswersTrueOnlyFor200AfterRedirections)
{
    TestHttpServer server;
    server.setFile("ok.ini", "x");
    server.setFile("/altrove/ok.ini", "x");
    // The override makes the server answer this name with the given status and an optional
    // Location header, whether or not a file is stored under it.
    auto answer = [&](const std::string& name, int code, const std::string& location = {}) {
        HttpOverride o;
        o.status = code;
        o.location = location;
        server.setOverride(name, o);
    };
    // These two names do have content, so a false answer shows that the status decides and the
    // content does not.
    server.setFile("forbidden.ini", "x");
    answer("forbidden.ini", 403);
    server.setFile("broken.ini", "x");
    answer("broken.ini", 500);
    // "moved.ini" has no file of its own; only the page it redirects to decides the answer.
    answer("moved.ini", 301, "/altrove/ok.ini");
    answer("moved-to-nothing.ini", 301, "/altrove/missing.ini");

    EXPECT_TRUE(launcher::HttpExists(server.url("ok.ini")));
    EXPECT_TRUE(launcher::HttpExists(server.url("moved.ini")));
    // The redirection is followed, but its target is missing, so the final status is not 200 and
    // the answer is false.
    EXPECT_FALSE(launcher::HttpExists(server.url("moved-to-nothing.ini")));
    EXPECT_FALSE(launcher::HttpExists(server.url("missing.ini")));
    EXPECT_FALSE(launcher::HttpExists(server.url("forbidden.ini")));
    EXPECT_FALSE(launcher::HttpExists(server.url("broken.ini")));
    // Nothing listens at the dead address, so a failed connection must read as false rather than
    // fail the caller.
    EXPECT_FALSE(launcher::HttpExists(TestHttpServer::deadBaseUrl() + "ok.ini"));

    // Probes are HEAD requests, nothing else.
    for (const auto& r : server.requests())
        EXPECT_EQ(r.method, "HEAD") << r.path;
}

TEST(HttpExists, SchemeRule)
{
    TestHttpServer server;
    server.setFile("ok.ini", "x");
    // The address has no scheme, which is the case that HttpExists completes.
    const QString plain = server.host() + "/assistenza/ok.ini";

    EXPECT_TRUE(launcher::HttpExists(plain));                       // "http://" put in front
    EXPECT_TRUE(launcher::HttpExists("HTTP://" + plain));           // any letter case kept as is
    EXPECT_TRUE(launcher::HttpExists("hTtP://" + plain));
    EXPECT_FALSE(launcher::HttpExists("https://" + plain));         // asked as it is: no TLS there
    EXPECT_FALSE(launcher::HttpExists("HTTPS://" + plain));
    EXPECT_FALSE(launcher::HttpExists(""));
    EXPECT_EQ(server.count("HEAD", "ok.ini"), 3u);   // the https attempts never reach it as HTTP
}

TEST(HttpExists, HttpsSitesAreTrustedOnlyThroughTheirCertificate)
{
    // This sink drops every progress report, so DownloadFile can run without a window.
    struct NoProgress final : services::ProgressSink {
        void setBarWidthTwips(int) override {}
        void setPercentCaption(const QString&) override {}
    } sink;
    const testsupport::TestCertificates certificates;
    // This server is built with the test certificate, so it speaks only TLS.
    TestHttpServer server(certificates.server());
    server.setFile("tool.exe", "tool bytes");
    TempFolder folder;
    const QString local = folder.file("tool.exe");

    {
        // The system's store does not know the test authority: no answer, nothing transferred.
        const testsupport::StoreWithoutTheTestAuthority store;
        EXPECT_FALSE(launcher::HttpExists(server.url("tool.exe")));
        EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), local, sink, {}), services::TransferResult::Failed);
        EXPECT_FALSE(QFile::exists(local));
        // No request was recorded, so the refusal happened while the certificate was being
        // checked, before any HTTP exchange.
        EXPECT_TRUE(server.requests().empty());
    }
    {
        // While this object lives, the test authority's file is added to what is trusted.
        const platform::http::CertificateAuthorityOverride trusted(certificates.authorityFile());
        // The certificate names 127.0.0.1, not "localhost": the host name check refuses it.
        QString otherName = server.url("tool.exe");
        otherName.replace(QLatin1String("127.0.0.1"), QLatin1String("localhost"));
        EXPECT_FALSE(launcher::HttpExists(otherName));
        // A host name that does not match the certificate is refused just as early: nothing
        // reaches the server.
        EXPECT_TRUE(server.requests().empty());

        EXPECT_TRUE(launcher::HttpExists(server.url("tool.exe")));
        EXPECT_FALSE(launcher::HttpExists(server.host() + "/assistenza/tool.exe"));  // completed to http://
        EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), local, sink, {}), services::TransferResult::Complete);
        // The file was written with exactly the bytes served.
        EXPECT_EQ(testsupport::readFile(local), "tool bytes");
    }
    // The override ends with its scope.
    const testsupport::StoreWithoutTheTestAuthority store;
    // With the override gone and the store again missing the authority, the same address reads
    // false once more.
    EXPECT_FALSE(launcher::HttpExists(server.url("tool.exe")));
}

// ---- DirExists -----------------------------------------------------------------------

TEST(DirExists, FoldersFilesAndTrailingSeparator)
{
    TempFolder folder;
    // The empty folder, the file and the missing name test the three ways a path can answer.
    ASSERT_TRUE(QDir(folder.path()).mkdir("vuota"));
    ASSERT_TRUE(writeFile(folder.file("file.txt"), "x"));

    EXPECT_TRUE(launcher::DirExists(folder.path()));
    EXPECT_TRUE(launcher::DirExists(folder.path() + "/"));
    EXPECT_TRUE(launcher::DirExists(folder.file("vuota")));      // an empty folder still lists "."
    EXPECT_FALSE(launcher::DirExists(folder.file("file.txt")));
    // A trailing separator does not make a file count as a folder.
    EXPECT_FALSE(launcher::DirExists(folder.file("file.txt/")));
    EXPECT_FALSE(launcher::DirExists(folder.file("assente")));
    EXPECT_TRUE(launcher::DirExists(""));                         // completed to the root
}

// ---- Sites ---------------------------------------------------------------------------

TEST(Sites, HostIsTheAuthorityOfTheBaseUrl)
{
    // hostOf keeps a port with the host, because both belong to the authority.
    EXPECT_EQ(launcher::hostOf("http://www.velmar.it/assistenza/"), "www.velmar.it");
    EXPECT_EQ(launcher::hostOf("http://127.0.0.1:8080/assistenza/"), "127.0.0.1:8080");
    EXPECT_EQ(launcher::hostOf("http://example.org"), "example.org");
    // The built-in primary host must be a bare authority: not empty, and with no path separator.
    EXPECT_FALSE(launcher::SiteAddresses::builtIn().primaryHost.isEmpty());
    EXPECT_FALSE(launcher::SiteAddresses::builtIn().primaryHost.contains('/'));
}

}  // namespace
