// The main window's start-up sequence against real servers on 127.0.0.1: which site is
// chosen, the data folder, the messages in order, the captions and the version check.

#include "support/FileFacts.h"
#include "controls/button/uxButtons_H.h"
#include "dialogs/Form2.h"
#include "dialogs/ModalDriver.h"
#include "launcher/look/ClickLabel.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/context/Sites.h"
#include "platform/Environment.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/SupportLog.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QApplication>
#include <QCursor>

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testsupport::HttpOverride;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::TestHttpServer;
using testsupport::writeFile;

namespace {

const QString kUnreachable = QStringLiteral("Sito Velmar non raggiungibile");
const QString kNoConfig = QStringLiteral("File di configurazione non raggiungibile");
const QString kNoFolder = QStringLiteral("Non è stato possibile creare la cartella per VelmarAssist");
const QString kObsolete = QStringLiteral(
    "State usando una versione obsoleta del programma di assistenza. Vi preghiamo di scaricare dal nostro sito la "
    "versione più aggiornata.");

std::string ini(const std::string& versionLine, bool withSos = true)
{
    std::string s = "[velmarassist]\n" + versionLine + "\n[1]\nnome=Aiuto\neseguibile=help.sh\nversione=1.0.0.0\n";
    if (withSos)
        s += "[2]\nnome=Soccorso\neseguibile=sos.sh\n";
    return s;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.product = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        env.variables["LOCALAPPDATA"] = local.path();
        env.variables["Appdata"] = roaming.path();
        context.baseUrl = QStringLiteral("stale");
        context.dataFolder = QStringLiteral("stale");
        // The log's folder is set by the sequence: until then the lines wait, rather than go to
        // the folder of an earlier test run in the same process.
        platform::setSupportLogFolder(QString());
    }

    // Runs the sequence with the given primary and fallback base URLs.
    void load(const QString& primary, const QString& fallback)
    {
        context.sites = launcher::SiteAddresses::at(primary, fallback);
        form = std::make_unique<Form1>(context);
        form->Form_Load();
    }

    QStringList captions() const
    {
        return {form->uxButtons_H4->Caption(), form->uxButtons_H1->Caption(), form->uxButtons_H3->Caption()};
    }

    QString dataFolder() const { return local.path() + "/Velmarassist"; }

    TestHttpServer primary;
    TestHttpServer fallback;
    TempFolder local;
    TempFolder roaming;
    platform::EnvironmentOverride env;
    platform::MessageRecorder messages;
    launcher::LauncherContext context;
    std::unique_ptr<Form1> form;
};

TEST_F(StartupTest, PrimarySiteUp)
{
    primary.setFile("velmarassist.ini", ini("versione=4.0.0"));

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(context.iniFileName, "velmarassist.ini");
    EXPECT_EQ(context.baseUrl, primary.baseUrl());
    EXPECT_EQ(context.dataFolder, dataFolder());
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
    EXPECT_EQ(readFile(dataFolder() + "/velmarassist.ini"), ini("versione=4.0.0"));
    EXPECT_EQ(captions(), (QStringList{"Aiuto", "Soccorso", "Altro"}));
    EXPECT_EQ(form->Label2->text(), primary.host());
    EXPECT_EQ(form->Label1->text(), launcher::WelcomeText());
    EXPECT_TRUE(form->Label1->text().startsWith("Benvenuti nel software di Assistenza Remota.\r\nVi preghiamo"));
    EXPECT_FALSE(form->Label1->isVisibleTo(form.get()));

    // Probe, probe again, length query, transfer; the fallback is never asked.
    EXPECT_EQ(primary.requestLines(),
              (std::vector<std::string>{"HEAD /assistenza/velmarassist.ini", "HEAD /assistenza/velmarassist.ini",
                                        "GET /assistenza/velmarassist.ini", "GET /assistenza/velmarassist.ini"}));
    // All four travel over one kept-alive connection.
    EXPECT_EQ(primary.acceptedConnections(), 1u);
    // The fallback was asked at the same time as the primary, at most once, and nothing else.
    EXPECT_LE(fallback.requests().size(), 1u);
    for (const std::string& line : fallback.requestLines())
        EXPECT_EQ(line, "HEAD /assistenza/velmarassist.ini");
}

TEST_F(StartupTest, PrimaryDownFallbackUp)
{
    fallback.setFile("velmarassist.ini", ini("versione=4.0.0"));

    load(TestHttpServer::deadBaseUrl(), fallback.baseUrl());

    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(form->Label2->text(), fallback.host());
    EXPECT_EQ(context.baseUrl, fallback.baseUrl());
    EXPECT_EQ(captions(), (QStringList{"Aiuto", "Soccorso", "Altro"}));
    EXPECT_EQ(fallback.requestLines(),
              (std::vector<std::string>{"HEAD /assistenza/velmarassist.ini", "HEAD /assistenza/velmarassist.ini",
                                        "GET /assistenza/velmarassist.ini", "GET /assistenza/velmarassist.ini"}));
}

TEST_F(StartupTest, PrimaryWithoutConfigurationUsesFallback)
{
    fallback.setFile("velmarassist.ini", ini("versione=4.0.0"));

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_EQ(primary.requestLines(), std::vector<std::string>{"HEAD /assistenza/velmarassist.ini"});
    EXPECT_EQ(context.baseUrl, fallback.baseUrl());
    // One connection to each site: the primary's answers its probe, the fallback's carries
    // the fallback's four requests.
    EXPECT_EQ(primary.acceptedConnections(), 1u);
    EXPECT_EQ(fallback.requests().size(), 4u);
    EXPECT_EQ(fallback.acceptedConnections(), 1u);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(StartupTest, BothSitesDownShowTwoMessagesInOrder)
{
    load(TestHttpServer::deadBaseUrl(), TestHttpServer::deadBaseUrl());

    EXPECT_EQ(messages.texts(), (QStringList{kUnreachable, kNoConfig}));
    for (const auto& m : messages.recorded) {
        EXPECT_EQ(m.caption, "assistvelmar");
        EXPECT_EQ(m.icon, platform::MessageIcon::None);
    }
    EXPECT_EQ(context.baseUrl, "");
    EXPECT_EQ(form->Label2->text(), launcher::hostOf(context.sites.fallbackBaseUrl));
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());  // the folder is still made
    EXPECT_EQ(captions(), (QStringList{"HELP", "SOS", "Altro"}));
}

TEST_F(StartupTest, NoConfigurationFileOnEitherSite)
{
    // An earlier run's copy in the data folder is not read when the site has no file.
    ASSERT_TRUE(QDir(local.path()).mkdir("Velmarassist"));
    ASSERT_TRUE(writeFile(dataFolder() + "/velmarassist.ini", ini("versione=4.0.0")));

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_EQ(messages.texts(), (QStringList{kUnreachable, kNoConfig}));
    EXPECT_EQ(captions(), (QStringList{"HELP", "SOS", "Altro"}));
    EXPECT_EQ(primary.count("GET", "velmarassist.ini") + fallback.count("GET", "velmarassist.ini"), 0u);
}

struct VersionCase {
    const char* name;
    const char* line;
    bool obsolete;
};

class StartupVersionTest : public StartupTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(StartupVersionTest, ComparesTheOwnVersionExactly)
{
    primary.setFile("velmarassist.ini", ini(GetParam().line));

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_EQ(messages.texts(), GetParam().obsolete ? QStringList{kObsolete} : QStringList{});
    EXPECT_EQ(captions(), (QStringList{"Aiuto", "Soccorso", "Altro"}));  // usable either way
}

INSTANTIATE_TEST_SUITE_P(, StartupVersionTest,
                         ::testing::Values(VersionCase{"Equal", "versione=4.0.0", false},
                                           VersionCase{"Short", "versione=4.0", true},
                                           VersionCase{"Padded", "versione=4.00", true},
                                           VersionCase{"Empty", "versione=", true},
                                           VersionCase{"Missing", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, OwnVersionComesFromTheProject)
{
    EXPECT_EQ(launcher::OwnVersion(), "4.0.0");
}

TEST_F(StartupTest, NoSectionTwoLeavesSosEmpty)
{
    primary.setFile("velmarassist.ini", ini("versione=4.0.0", false));

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_EQ(captions(), (QStringList{"Aiuto", "", "Altro"}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Windows XP has no local application-data folder: there the data folder lies under "Appdata".
// The rule is Windows's; on Linux the product name plays no part.
TEST_F(StartupTest, ProductNameWithCapitalXpUsesAppdataOnWindowsOnly)
{
    primary.setFile("velmarassist.ini", ini("versione=4.0.0"));
    env.product = QStringLiteral("Microsoft Windows XP");

    load(primary.baseUrl(), fallback.baseUrl());

#ifdef _WIN32
    EXPECT_EQ(context.dataFolder, roaming.path() + "/Velmarassist");
    EXPECT_TRUE(QFileInfo(roaming.path() + "/Velmarassist/velmarassist.ini").isFile());
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
#else
    EXPECT_EQ(context.dataFolder, dataFolder());
    EXPECT_TRUE(QFileInfo(dataFolder() + "/velmarassist.ini").isFile());
    EXPECT_FALSE(QFileInfo::exists(roaming.path() + "/Velmarassist"));
#endif
}

TEST_F(StartupTest, ProductNameWithLowerCaseXpUsesLocalAppData)
{
    primary.setFile("velmarassist.ini", ini("versione=4.0.0"));
    env.product = QStringLiteral("Windows xp-like");

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_EQ(context.dataFolder, dataFolder());
}

TEST_F(StartupTest, UnsetFolderVariableEndsTheSequence)
{
    primary.setFile("velmarassist.ini", ini("versione=4.0.0"));
    env.variables.remove("LOCALAPPDATA");

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_EQ(messages.texts(), QStringList{kNoFolder});
    EXPECT_EQ(context.dataFolder, "/Velmarassist");
    EXPECT_EQ(context.baseUrl, primary.baseUrl());  // chosen before the early exit
    EXPECT_EQ(captions(), (QStringList{"HELP", "SOS", "Altro"}));
    EXPECT_EQ(primary.requestLines(), std::vector<std::string>{"HEAD /assistenza/velmarassist.ini"});
}

TEST_F(StartupTest, UnsetFolderVariableAfterBothSitesDown)
{
    env.variables.remove("LOCALAPPDATA");

    load(TestHttpServer::deadBaseUrl(), TestHttpServer::deadBaseUrl());

    EXPECT_EQ(messages.texts(), (QStringList{kUnreachable, kNoFolder}));
}

// A data folder that cannot be made or written, or that another account could change, is never
// used: the sequence ends with the folder message and reads nothing from it, and a later HELP
// says the same again instead of claiming the tool is missing on the server, and starts nothing
// (not even a planted copy of the configured version).
TEST_F(StartupTest, UnusableDataFolderIsNamedAndNeverUsed)
{
    // Only root can give a folder to another account. (A folder of the user's own that the user
    // may not write is no such case: narrowing it to 0700 gives the right back.)
    enum class Runs { AsAnyone, AsRoot, WhereLinksCanBeMade };
    struct Row {
        const char* name;
        Runs runs;
        std::function<bool(const QString& folder)> prepare;
    };
    const auto inPerUserFolder = [](const QString& folder) { return QDir().mkpath(QFileInfo(folder).path()); };
    const auto plant = [](const QString& folder) {
        return writeFile(folder + "/velmarassist.ini", ini("versione=4.0.0")) && writeFile(folder + "/help.sh", "#!/bin/sh\n");
    };
    const Row rows[] = {
        {"a file in the folder's place", Runs::AsAnyone, [&](const QString& folder) { return inPerUserFolder(folder) && writeFile(folder, "not a folder"); }},
        {"a link in the folder's place", Runs::WhereLinksCanBeMade,
         [&](const QString& folder) {
             return inPerUserFolder(folder) && QDir().mkdir(folder + ".real") && plant(folder + ".real")
                 && testsupport::makeSymbolicLink(folder + ".real", folder);
         }},
        {"a per-user folder that is a file", Runs::AsAnyone,
         [&](const QString& folder) { return writeFile(QFileInfo(folder).path(), "not a folder"); }},
        {"another account's folder, open to all, with a planted tool", Runs::AsRoot,
         [&](const QString& folder) {
             return inPerUserFolder(folder) && QDir().mkdir(folder) && plant(folder)
                 && testsupport::giveToAnotherAccountOpenToAll(folder);
         }},
    };
    primary.setFile("velmarassist.ini", ini("versione=4.0.0"));
    primary.setFile("help.sh", "#!/bin/sh\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder perUser;
        const QString base = perUser.path() + "/local";
        const QString folder = base + "/Velmarassist";
        if (!row.prepare(folder)) {
            ASSERT_NE(row.runs, Runs::AsAnyone);
            std::printf("[ SKIPPED  ] %s: %s\n", row.name,
                        row.runs == Runs::AsRoot ? "runs only as root" : testsupport::kNoSymbolicLinks);
            continue;
        }
        env.variables["LOCALAPPDATA"] = base;
        messages.recorded.clear();
        primary.clearLog();

        load(primary.baseUrl(), fallback.baseUrl());

        EXPECT_EQ(messages.texts(), QStringList{kNoFolder});
        EXPECT_EQ(captions(), (QStringList{"HELP", "SOS", "Altro"}));
        EXPECT_EQ(primary.requestLines(), std::vector<std::string>{"HEAD /assistenza/velmarassist.ini"});

        platform::ShellRecorder shell;
        testsupport::ModalDriver driver([](QWidget* modal) {
            auto* dialog = qobject_cast<Form2*>(modal);
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->Check1, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(dialog->uxButtons_H1, Qt::LeftButton);
        });
        QTest::mouseClick(form->uxButtons_H4, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), (QStringList{kNoFolder, kNoFolder}));
        EXPECT_TRUE(shell.calls.empty());
        EXPECT_EQ(primary.requestLines().size(), 1u);
    }
}

// A fresh account has no per-user data folder yet: it is made, owner-only, and then the data
// folder inside it.
TEST_F(StartupTest, MissingPerUserFolderIsMadeOwnerOnly)
{
    primary.setFile("velmarassist.ini", ini("versione=4.0.0"));
    const QString dataHome = local.path() + "/home/.local/share";
    env.variables["LOCALAPPDATA"] = dataHome;

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(captions(), (QStringList{"Aiuto", "Soccorso", "Altro"}));
    for (const QString& made : {local.path() + "/home", local.path() + "/home/.local", dataHome, dataHome + "/Velmarassist"}) {
        const unsigned mode = testsupport::fileMode(made);
        EXPECT_TRUE(S_ISDIR(mode)) << made.toStdString();
        EXPECT_EQ(mode & 07777, 0700u) << made.toStdString();
    }
}

TEST_F(StartupTest, FailedTransferReadsTheEarlierCopy)
{
    ASSERT_TRUE(QDir(local.path()).mkdir("Velmarassist"));
    ASSERT_TRUE(writeFile(dataFolder() + "/velmarassist.ini", ini("versione=4.0.0")));
    primary.setFile("velmarassist.ini", "[1]\nnome=Nuovo\n");
    HttpOverride noLength;
    noLength.chunked = true;
    primary.setOverride("velmarassist.ini", noLength);

    load(primary.baseUrl(), fallback.baseUrl());

    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(captions(), (QStringList{"Aiuto", "Soccorso", "Altro"}));
    EXPECT_EQ(readFile(dataFolder() + "/velmarassist.ini"), ini("versione=4.0.0"));
}

TEST_F(StartupTest, DataFolderIsMadeOwnerOnlyAndClearedOfStaleTemporaries)
{
    primary.setFile("velmarassist.ini", ini("versione=4.0.0"));
    ASSERT_TRUE(QDir(local.path()).mkdir("Velmarassist"));
    ASSERT_TRUE(QFile::setPermissions(dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                       | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                       | QFileDevice::ExeOther));
    // What a killed run leaves: its temporary files. Everything else stays, and nothing outside
    // the data folder is touched.
    for (const char* name : {".velmar-dl-a1B2c3", ".velmar-dl-XyZ987"})
        ASSERT_TRUE(writeFile(dataFolder() + "/" + name, "partial"));
    for (const char* name : {"velmar-help.sh", "notes.velmar-dl-1", ".velmar-dl"})
        ASSERT_TRUE(writeFile(dataFolder() + "/" + name, "keep"));
    ASSERT_TRUE(writeFile(local.path() + "/.velmar-dl-outside", "keep"));

    load(primary.baseUrl(), fallback.baseUrl());

    const auto userRights = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(dataFolder()) & ~userRights,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".velmar-dl", "notes.velmar-dl-1", "velmar-help.sh", "velmarassist.ini", "velmarassist.log"}));
    EXPECT_TRUE(QFileInfo::exists(local.path() + "/.velmar-dl-outside"));
}

TEST_F(StartupTest, ConfigurationFileIsRefusedAboveOneMebibyte)
{
    const std::string head = "[velmarassist]\nversione=4.0.0\n[1]\nnome=Nuovo\n[2]\nnome=Nuovo\n;";
    struct Case {
        const char* name;
        size_t size;
        QStringList captions;
    } const cases[] = {
        {"exactly 1 MiB", 1024 * 1024, {"Nuovo", "Nuovo", "Altro"}},
        {"one byte more", 1024 * 1024 + 1, {"Aiuto", "Soccorso", "Altro"}},  // the earlier copy
    };
    for (const Case& c : cases) {
        QDir(local.path()).mkdir("Velmarassist");
        ASSERT_TRUE(writeFile(dataFolder() + "/velmarassist.ini", ini("versione=4.0.0")));
        primary.setFile("velmarassist.ini", head + std::string(c.size - head.size(), 'x'));
        load(primary.baseUrl(), fallback.baseUrl());
        EXPECT_EQ(captions(), c.captions) << c.name;
        EXPECT_TRUE(messages.texts().isEmpty()) << c.name;
    }
}

// The window shows before the sequence, so the sequence says what it does on it: while it runs
// (seen at each of its messages) the three buttons are disabled, the progress area reads
// "Connessione al sito Velmar…" and the busy cursor is over the window, not over the message
// box; afterwards the window is as its design has it.
TEST_F(StartupTest, WindowShowsThatTheSequenceRuns)
{
    struct Seen {
        bool buttonsEnabled;
        bool progressShown;
        QString progressText;
        Qt::CursorShape cursor;
        bool overrideCursor;
    };
    struct StateAtMessage final : platform::MessageService {
        void show(const platform::Message&) override
        {
            seen.push_back({form->uxButtons_H4->isEnabled() || form->uxButtons_H1->isEnabled()
                                || form->uxButtons_H3->isEnabled(),
                            form->Label3->isVisibleTo(form), form->Label3->text(), form->cursor().shape(),
                            QApplication::overrideCursor() != nullptr});
        }
        Form1* form = nullptr;
        std::vector<Seen> seen;
    };
    struct Case {
        const char* name;
        bool sitesUp;
        size_t messages;
    } const cases[] = {
        {"both sites down: two messages after the probes", false, 2},
        {"obsolete version: the message after the transfer", true, 1},
    };
    for (const Case& c : cases) {
        fallback.setFile("velmarassist.ini", ini("versione=4.0"));
        context.sites = launcher::SiteAddresses::at(primary.baseUrl(),
                                                    c.sitesUp ? fallback.baseUrl() : TestHttpServer::deadBaseUrl());
        form = std::make_unique<Form1>(context);
        StateAtMessage state;
        state.form = form.get();
        platform::setMessages(&state);
        form->show();
        form->Form_Load();
        platform::setMessages(&messages);

        ASSERT_EQ(state.seen.size(), c.messages) << c.name;
        for (const Seen& seen : state.seen) {
            EXPECT_FALSE(seen.buttonsEnabled) << c.name;
            EXPECT_TRUE(seen.progressShown) << c.name;
            EXPECT_EQ(seen.progressText, QString::fromUtf8("Connessione al sito Velmar\u2026")) << c.name;
            EXPECT_EQ(seen.cursor, Qt::BusyCursor) << c.name;
            EXPECT_FALSE(seen.overrideCursor) << c.name;
        }
        EXPECT_TRUE(form->uxButtons_H4->isEnabled() && form->uxButtons_H1->isEnabled()
                    && form->uxButtons_H3->isEnabled()) << c.name;
        EXPECT_FALSE(form->Label3->isVisibleTo(form.get())) << c.name;
        EXPECT_EQ(form->Label3->text(), "Attendere prego, download in corso...") << c.name;
        EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        form.reset();
    }
}

// The two sites are asked at once: a primary that drops packets costs one probe time, the
// fallback's answer counting once the primary's is false; and a fallback that drops packets
// does not hold up a primary that answers.
TEST_F(StartupTest, SitesAreAskedAtOnce)
{
    platform::http::Timeouts t = platform::http::timeouts();
    t.probeConnect = std::chrono::milliseconds(3000);
    testsupport::ScopedTimeouts shortProbes(t);
    testsupport::DroppingSite dropping;
    primary.setFile("velmarassist.ini", ini("versione=4.0.0"));
    fallback.setFile("velmarassist.ini", ini("versione=4.0.0"));

    // The primary drops packets: the fallback is asked while the primary's probe still waits.
    QElapsedTimer clock;
    std::atomic<qint64> fallbackAskedAt{-1};
    fallback.setRequestObserver([&](const testsupport::HttpRequestRecord&) {
        qint64 unset = -1;
        fallbackAskedAt.compare_exchange_strong(unset, clock.elapsed());
    });
    clock.start();
    load(dropping.baseUrl(), fallback.baseUrl());
    fallback.setRequestObserver(nullptr);
    EXPECT_EQ(context.baseUrl, fallback.baseUrl());
    EXPECT_EQ(form->Label2->text(), fallback.host());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_GE(fallbackAskedAt.load(), 0);
    EXPECT_LT(fallbackAskedAt.load(), 2000);  // long before the primary's probe gives up
    EXPECT_GE(clock.elapsed(), 2900);         // the primary's answer was waited for

    // The fallback drops packets: the primary's answer ends the choice at once.
    clock.restart();
    load(primary.baseUrl(), dropping.baseUrl());
    EXPECT_EQ(context.baseUrl, primary.baseUrl());
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The support log in the data folder tells what the start did: the site chosen and why, each
// request with its outcome, each message shown; it holds no path of the customer's folders.
TEST_F(StartupTest, SupportLogTellsWhatTheStartDid)
{
    struct Case {
        const char* name;
        bool primaryUp;
        QStringList lines;  // each found in the log, in this order
    } const cases[] = {
        {"primary up", true, {"sito scelto: principale", "HEAD " + primary.url("velmarassist.ini") + ": 200",
                              "GET (lunghezza) " + primary.url("velmarassist.ini") + ": 200, ",
                              "GET " + primary.url("velmarassist.ini") + ": ", "completo", "configurazione: "}},
        {"no site", false, {"nessun sito scelto", "messaggio: Sito Velmar non raggiungibile",
                            "messaggio: File di configurazione non raggiungibile"}},
    };
    for (const Case& c : cases) {
        QFile::remove(dataFolder() + "/velmarassist.log");
        if (c.primaryUp)
            primary.setFile("velmarassist.ini", ini("versione=4.0.0"));
        else
            primary.removeFile("velmarassist.ini");
        load(primary.baseUrl(), TestHttpServer::deadBaseUrl());
        const QString log = QString::fromStdString(readFile(dataFolder() + "/velmarassist.log"));
        qsizetype at = 0;
        for (const QString& line : c.lines) {
            const qsizetype found = log.indexOf(line, at);
            EXPECT_GE(found, 0) << c.name << ": no '" << line.toStdString() << "' after offset " << at << " in\n"
                                << log.toStdString();
            at = found < 0 ? at : found;
        }
        EXPECT_FALSE(log.contains(local.path())) << c.name;
    }
}

// Full, the log drops its older half at a line boundary and keeps the newest lines.
TEST_F(StartupTest, SupportLogStaysBounded)
{
    ASSERT_TRUE(QDir(local.path()).mkpath("Velmarassist"));
    const QString path = dataFolder() + "/velmarassist.log";
    std::string filler;
    for (int i = 0; filler.size() < size_t(platform::kSupportLogMaxBytes) - 40; ++i)
        filler += "riga " + std::to_string(i) + " " + std::string(50, '.') + "\n";
    ASSERT_TRUE(writeFile(path, filler));
    platform::setSupportLogFolder(dataFolder());
    platform::supportLog(QStringLiteral("ultima riga"));
    platform::supportLog(QStringLiteral("ultimissima riga"));
    const std::string log = readFile(path);
    EXPECT_LE(log.size(), size_t(platform::kSupportLogMaxBytes));
    EXPECT_GT(log.size(), size_t(platform::kSupportLogMaxBytes) / 3);
    EXPECT_EQ(log.rfind("riga 0 ", 0), std::string::npos);   // the oldest lines went
    EXPECT_EQ(log.substr(0, 5), "riga ");                     // from a whole line on
    EXPECT_NE(log.find("ultima riga\n"), std::string::npos);
    EXPECT_NE(log.find("ultimissima riga\n"), std::string::npos);
    platform::setSupportLogFolder(QString());
}

TEST_F(StartupTest, DesignOfTheMainWindow)
{
    form = std::make_unique<Form1>(context);
    EXPECT_EQ(form->size(), QSize(409, 402));
    EXPECT_EQ(form->uxButtons_H4->geometry(), QRect(16, 288, 89, 41));
    EXPECT_EQ(form->uxButtons_H1->geometry(), QRect(160, 288, 89, 41));
    EXPECT_EQ(form->uxButtons_H3->geometry(), QRect(304, 288, 89, 41));
    EXPECT_EQ(form->Label2->geometry(), QRect(16, 384, 89, 17));
    EXPECT_EQ(form->Shape2->geometry(), QRect(16, 352, 377, 25));
    EXPECT_EQ(form->Shape1->geometry(), QRect(16, 352, 241, 25));
    EXPECT_EQ(form->Label4->geometry(), QRect(25, 356, 49, 17));
    EXPECT_EQ(form->Label4->text(), "1%");
    EXPECT_FALSE(form->Check1->isChecked());

    // The web-site label is drawn in green on the window's face.
    const QImage label = form->Label2->grab().toImage();
    int green = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            green += label.pixelColor(x, y) == QColor(0, 131, 63);
    EXPECT_GT(green, 20);

    // Only the web-site label shows; the busy display and the acceptance flag are hidden.
    const QWidget* shown[] = {form->Label2, form->uxButtons_H4, form->uxButtons_H1, form->uxButtons_H3};
    const QWidget* hidden[] = {form->Check1, form->Label1, form->Label3, form->Label4, form->Shape1, form->Shape2};
    for (const QWidget* w : shown)
        EXPECT_TRUE(w->isVisibleTo(form.get())) << w->objectName().toStdString();
    for (const QWidget* w : hidden)
        EXPECT_FALSE(w->isVisibleTo(form.get())) << w->objectName().toStdString();
}

TEST_F(StartupTest, ProgressSinkMovesTheBarAndLabel)
{
    form = std::make_unique<Form1>(context);
    WidgetProgressSink& sink = form->progressSink();
    EXPECT_EQ(sink.barWidthTwips(), 3615);  // the design width until a transfer sets it

    sink.setBarWidthTwips(5600);
    sink.setPercentCaption("100%");
    EXPECT_EQ(form->Shape1->width(), 373);  // 5600 / 15, rounded
    EXPECT_EQ(form->Label4->text(), "100%");
    EXPECT_EQ(sink.barWidthTwips(), 5600);
}

}  // namespace
