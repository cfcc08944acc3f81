// The configuration reader and the two probes.

#include "launcher/LauncherState.h"
#include "launcher/Sites.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <gtest/gtest.h>

using testsupport::HttpOverride;
using testsupport::TempFolder;
using testsupport::TestHttpServer;
using testsupport::writeFile;

namespace {

// ---- ReadIni -------------------------------------------------------------------------

const std::string kIni =
    "; sample\r\n"
    "[velmarassist]\r\n"
    "versione=4.0.0\r\n"
    "\r\n"
    "  [ 1 ]  \r\n"
    "Nome = Assistenza Velmar \r\n"
    "eseguibile=\"helpdesk.exe\"\r\n"
    "versione=\r\n"
    "apice='x'\r\n"
    "mezzo=\"aperto\r\n"
    "uguale=a=b\r\n"
    "nome=secondo valore ignorato\r\n"
    "[01]\r\n"
    "nome=zero uno\r\n"
    "[2]\n"
    "\tnome\t=\tSOS\t\n"
    "[1]\n"
    "eseguibile=sezione ripetuta ignorata\n"
    "altro=solo nella seconda\n";

struct IniCase {
    const char* section;
    const char* key;
    const char* expected;
};

class ReadIniTest : public ::testing::TestWithParam<IniCase> {
protected:
    static void SetUpTestSuite()
    {
        folder = new TempFolder;
        ASSERT_TRUE(writeFile(folder->file("velmarassist.ini"), kIni));
    }
    static void TearDownTestSuite() { delete folder; }
    static TempFolder* folder;
};
TempFolder* ReadIniTest::folder = nullptr;

TEST_P(ReadIniTest, Value)
{
    const IniCase& c = GetParam();
    EXPECT_EQ(launcher::ReadIni(folder->file("velmarassist.ini"), c.section, c.key), QString::fromUtf8(c.expected))
        << "[" << c.section << "] " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    , ReadIniTest,
    ::testing::Values(IniCase{"velmarassist", "versione", "4.0.0"},
                      IniCase{"VELMARASSIST", "VERSIONE", "4.0.0"},          // names without regard to case
                      IniCase{"1", "nome", "Assistenza Velmar"},             // blanks around removed
                      IniCase{"1", "eseguibile", "helpdesk.exe"},            // one pair of quotes removed
                      IniCase{"1", "apice", "x"},
                      IniCase{"1", "mezzo", "\"aperto"},                     // unmatched quote kept
                      IniCase{"1", "uguale", "a=b"},                         // after the first "="
                      IniCase{"1", "versione", ""},                          // present but empty
                      IniCase{"1", "assente", ""},                           // absent key
                      IniCase{"1", "altro", ""},                             // only the first [1] counts
                      IniCase{"01", "nome", "zero uno"},                     // "01" is not "1"
                      IniCase{"2", "nome", "SOS"},                           // tabs are blanks
                      IniCase{"3", "nome", ""}));                            // absent section

TEST(ReadIni, LongValueIsCutTo254Characters)
{
    TempFolder folder;
    const std::string value(300, 'v');
    ASSERT_TRUE(writeFile(folder.file("a.ini"), "[1]\nnome=" + value + "\n"));
    EXPECT_EQ(launcher::ReadIni(folder.file("a.ini"), "1", "nome"), QString(254, QLatin1Char('v')));
}

TEST(ReadIni, MissingFileAndFolderReadEmpty)
{
    TempFolder folder;
    EXPECT_EQ(launcher::ReadIni(folder.file("velmarassist.ini"), "1", "nome"), "");
    EXPECT_EQ(launcher::ReadIni(folder.path(), "1", "nome"), "");  // a folder, not a file
}

TEST(ReadIni, SingleByteAndUtf8TextBothRead)
{
    TempFolder folder;
    ASSERT_TRUE(writeFile(folder.file("latin1.ini"), "[1]\nnome=Qualit\xe0\n"));
    ASSERT_TRUE(writeFile(folder.file("utf8.ini"), "\xEF\xBB\xBF[1]\nnome=Qualit\xC3\xA0\n"));
    EXPECT_EQ(launcher::ReadIni(folder.file("latin1.ini"), "1", "nome"), QString::fromUtf8("Qualità"));
    EXPECT_EQ(launcher::ReadIni(folder.file("utf8.ini"), "1", "nome"), QString::fromUtf8("Qualità"));
}

// ---- HttpExists ----------------------------------------------------------------------

TEST(HttpExists, AnswersTrueOnlyFor200AfterRedirections)
{
    TestHttpServer server;
    server.setFile("ok.ini", "x");
    server.setFile("/altrove/ok.ini", "x");
    auto answer = [&](const std::string& name, int code, const std::string& location = {}) {
        HttpOverride o;
        o.status = code;
        o.location = location;
        server.setOverride(name, o);
    };
    server.setFile("forbidden.ini", "x");
    answer("forbidden.ini", 403);
    server.setFile("broken.ini", "x");
    answer("broken.ini", 500);
    answer("moved.ini", 301, "/altrove/ok.ini");
    answer("moved-to-nothing.ini", 301, "/altrove/missing.ini");

    EXPECT_TRUE(launcher::HttpExists(server.url("ok.ini")));
    EXPECT_TRUE(launcher::HttpExists(server.url("moved.ini")));
    EXPECT_FALSE(launcher::HttpExists(server.url("moved-to-nothing.ini")));
    EXPECT_FALSE(launcher::HttpExists(server.url("missing.ini")));
    EXPECT_FALSE(launcher::HttpExists(server.url("forbidden.ini")));
    EXPECT_FALSE(launcher::HttpExists(server.url("broken.ini")));
    EXPECT_FALSE(launcher::HttpExists(TestHttpServer::deadBaseUrl() + "ok.ini"));

    // Probes are HEAD requests, nothing else.
    for (const auto& r : server.requests())
        EXPECT_EQ(r.method, "HEAD") << r.path;
}

TEST(HttpExists, SchemeRule)
{
    TestHttpServer server;
    server.setFile("ok.ini", "x");
    const QString plain = server.host() + "/assistenza/ok.ini";

    EXPECT_TRUE(launcher::HttpExists(plain));                       // "http://" put in front
    EXPECT_TRUE(launcher::HttpExists("HTTP://" + plain));           // any letter case kept as is
    EXPECT_TRUE(launcher::HttpExists("hTtP://" + plain));
    EXPECT_FALSE(launcher::HttpExists("https://" + plain));         // becomes http://https://...
    EXPECT_FALSE(launcher::HttpExists(""));
    EXPECT_EQ(server.count("HEAD", "ok.ini"), 3u);
}

// ---- DirExists -----------------------------------------------------------------------

TEST(DirExists, FoldersFilesAndTrailingSeparator)
{
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("vuota"));
    ASSERT_TRUE(writeFile(folder.file("file.txt"), "x"));

    EXPECT_TRUE(launcher::DirExists(folder.path()));
    EXPECT_TRUE(launcher::DirExists(folder.path() + "/"));
    EXPECT_TRUE(launcher::DirExists(folder.file("vuota")));      // an empty folder still lists "."
    EXPECT_FALSE(launcher::DirExists(folder.file("file.txt")));
    EXPECT_FALSE(launcher::DirExists(folder.file("file.txt/")));
    EXPECT_FALSE(launcher::DirExists(folder.file("assente")));
    EXPECT_TRUE(launcher::DirExists(""));                         // completed to the root
}

// ---- Sites ---------------------------------------------------------------------------

TEST(Sites, HostIsTheAuthorityOfTheBaseUrl)
{
    EXPECT_EQ(launcher::hostOf("http://www.velmar.it/assistenza/"), "www.velmar.it");
    EXPECT_EQ(launcher::hostOf("http://127.0.0.1:8080/assistenza/"), "127.0.0.1:8080");
    EXPECT_EQ(launcher::hostOf("http://example.org"), "example.org");
    EXPECT_FALSE(launcher::sites().primaryHost.isEmpty());
    EXPECT_FALSE(launcher::sites().primaryHost.contains('/'));
}

}  // namespace
