// Every request goes into the support log with its outcome: probes, length queries and bodies,
// the failures (with their reason) as well as the successes, and never with a password the
// address carries.

#include "platform/SupportLog.h"
#include "platform/http/Http.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testsupport::HttpOverride;
using testsupport::TestHttpServer;

namespace {

// Reads a body to its end, or to its failure.
void readAll(platform::http::BodyStream& body)
{
    // The buffer size only bounds each read; the loop stops at zero for the end or below zero for
    // a failure, so the body's log line is written either way.
    char buffer[4096];
    while (body.read(buffer, sizeof buffer) > 0) {
    }
}

// Each case gets a fresh log folder, so a line found in the log can only come from that case's own
// request.
TEST(HttpLog, EveryRequestIsLoggedWithItsOutcome)
{
    TestHttpServer server;
    server.setFile("tool.sh", "12345");
    HttpOverride cut;
    cut.body.emplace("12345");
    // The server announces five bytes but drops the connection after two, which gives the "2 byte
    // su 5" line that the cut case expects.
    cut.dropAfter = 2;
    server.setOverride("cut.sh", cut);
    HttpOverride away;
    away.status = 302;
    // The redirection points at the dead base address, which is another site, so it is not
    // followed and the probe logs the 302 itself.
    away.location = TestHttpServer::deadBaseUrl().toStdString() + "tool.sh";
    server.setOverride("away.sh", away);
    const std::string dead = TestHttpServer::deadBaseUrl().toStdString() + "tool.sh";
    const std::string tool = server.url("tool.sh").toStdString();
    const std::string missing = server.url("missing.sh").toStdString();
    // Inserts a user and password after the scheme of the tool address; the case expects the plain
    // tool address in the log, so the credentials must be left out.
    const std::string withPassword = "http://velmar:segreta@" + tool.substr(std::string("http://").size());

    struct Case {
        const char* name;
        std::function<void()> request;
        std::string line;  // what the log must say about it
    } const cases[] = {
        {"probe", [&] { platform::http::headStatus(tool); }, "HEAD " + tool + ": 200"},
        {"probe of a dead site", [&] { platform::http::headStatus(dead); },
         "HEAD " + dead + ": nessuna risposta (connessione rifiutata)"},
        {"length query", [&] { platform::http::contentLength(tool); },
         "GET (lunghezza) " + tool + ": 200, 5 byte annunciati"},
        {"length query of a missing file", [&] { platform::http::contentLength(missing); },
         "GET (lunghezza) " + missing + ": 404"},
        {"whole body",
         [&] {
             platform::http::BodyStream body;
             // The expected length of 5 matches the five-byte file, so open succeeds and the line
             // reports a complete body.
             ASSERT_TRUE(body.open(tool, 5));
             readAll(body);
         },
         "GET " + tool + ": 5 byte su 5, completo"},
        {"body cut short",
         [&] {
             platform::http::BodyStream body;
             ASSERT_TRUE(body.open(server.url("cut.sh").toStdString()));
             readAll(body);
         },
         "GET " + server.url("cut.sh").toStdString() + ": 2 byte su 5, non riuscito (connessione interrotta)"},
        {"redirection off the site", [&] { platform::http::headStatus(server.url("away.sh").toStdString()); },
         "HEAD " + server.url("away.sh").toStdString() + ": 302 (reindirizzamento non seguito)"},
        {"body of another length",
         [&] {
             platform::http::BodyStream body;
             // The server announces 5 bytes where 9 are asked for, so open refuses before reading
             // and logs the refusal.
             EXPECT_FALSE(body.open(tool, 9));
         },
         "GET " + tool + ": 200, 5 byte annunciati invece di 9, rifiutato"},
        {"address with a password", [&] { platform::http::headStatus(withPassword); }, "HEAD " + tool + ": 200"},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        // Points the support log at this case's folder before the request runs.
        platform::setSupportLogFolder(folder.path());
        c.request();
        // Detaching the log ends writing to the folder before its file is read.
        platform::setSupportLogFolder(QString());
        const std::string log = testsupport::readFile(folder.path() + "/velmarassist.log");
        // Appending the newline makes the expected text match a whole line, so a longer line that
        // merely begins with it does not pass.
        EXPECT_NE(log.find(c.line + "\n"), std::string::npos) << c.name << ": no '" << c.line << "' in\n" << log;
        // The password must be absent for every case, not only the one whose address carries it.
        EXPECT_EQ(log.find("segreta"), std::string::npos) << c.name;
    }
}

}  // namespace
