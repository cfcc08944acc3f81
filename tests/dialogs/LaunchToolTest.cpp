// The main window's HELP, SOS, "Altro" and web-site handlers and the tool launch, against a
// loopback site: what is asked of the server, what is written, what is started, and when.

#include "LaunchFixture.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/look/ClickLabel.h"
#include "launcher/forms/Form1.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/toollaunch/ToolLaunch.h"
#include "launcher/toollaunch/ToolLock.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace launchtest {
namespace {

using platform::ShellCall;
using testsupport::ModalDriver;

const std::string kIni =
    "[velmarassist]\nversione=4.0.0\n"
    "[1]\nnome=HELP\neseguibile=help.exe\nversione=1.2.3.4\n"
    "[2]\nnome=SOS\neseguibile=sos.exe\nversione=2.0.0.0\n";

class LaunchToolTest : public LaunchTest {
protected:
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A member built from the fixture's context, after the base constructor has pointed it at the
    // site and the folder.
    Form1 form{context};
};

// The copies in these tests are Windows programs (they carry the version resource): not programs
// of this system, so the desktop's opener gets them and they are not made runnable.
TEST_F(LaunchToolTest, LocalCopyOfTheConfiguredVersionStartsAtOnce)
{
    writeIni(kIni);
    // The local copy carries exactly the configured version, so no request is made and the busy
    // display never appears.
    writeLocal("help.exe", ProgramWithVersion(1, 2, 3, 4));
    BusyLog busy({form.Label3, form.Shape1, form.Shape2, form.Label4});
    // The acceptance flag starts unset, so the acceptance dialog is asked and answered with
    // Continua; seen() shows it appeared once.
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });

    click(form.uxButtons_H4);

    EXPECT_EQ(driver.seen(), 1);
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(busy.entries.empty());
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].kind, ShellCall::Open);
    EXPECT_EQ(shell.calls[0].target, local("help.exe"));
    EXPECT_EQ(context.toolSection, 1);
    EXPECT_EQ(context.toolExe, "help.exe");
    // The opened copy is left readable by its owner alone and not runnable.
    EXPECT_TRUE(OwnerOnly(local("help.exe"), false));
}

TEST_F(LaunchToolTest, AnotherVersionIsFetchedWithProgressAndReplacesTheCopy)
{
    writeIni(kIni);
    writeLocal("sos.exe", ProgramWithVersion(1, 0, 0, 0));
    const std::string fresh = ProgramWithVersion(2, 0, 0, 0) + std::string(20000, 'x');
    server.setFile("sos.exe", fresh);
    BusyLog busy({form.Label3, form.Shape1, form.Shape2, form.Label4});
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });

    click(form.uxButtons_H1);

    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests().front(), "HEAD /assistenza/sos.exe");
    // Exactly one HEAD, and at least one GET, so the body may arrive over more than one request.
    EXPECT_EQ(server.count("HEAD", "sos.exe"), 1u);
    EXPECT_GE(server.count("GET", "sos.exe"), 1u);
    EXPECT_EQ(busy.entries, kBusyShowAndHide);
    EXPECT_EQ(form.Label4->text(), "100%");
    EXPECT_EQ(testsupport::readFile(local("sos.exe")), fresh);
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_EQ(shell.calls.size(), 1u);
    const ShellCall& call = shell.calls[0];
    EXPECT_EQ(call.kind, ShellCall::Open);
    EXPECT_EQ(call.verb, "open");
    EXPECT_EQ(call.target, local("sos.exe"));
    EXPECT_EQ(call.showCommand, platform::SwShow);
    // The owner is the main window's native handle.
    EXPECT_EQ(call.owner, quintptr(form.winId()));
    EXPECT_TRUE(OwnerOnly(local("sos.exe"), false));
    EXPECT_EQ(context.toolSection, 2);
}

TEST_F(LaunchToolTest, OnlyAWindowsProgramIsAskedForItsVersionResource)
{
    // None of these copies has version 1.2.3.4, so each is fetched anew; only the one that is a
    // Windows program without a version resource brings the reader's message first.
    struct Row {
        const char* what;
        std::string copy;
        QStringList messages;
    };
    // Four stale copies of help.exe; only the one starting with MZ but carrying no version
    // resource brings the reader's message before the fetch.
    const Row rows[] = {
        {"Windows program without a version resource", std::string("MZ") + std::string(254, '\0'),
         {"No version information available"}},
        {"shell script", "#!/bin/sh\nexit 0\n", {}},
        {"ELF program", std::string("\x7f" "ELF\x02\x01\x01") + std::string(57, '\0'), {}},
        {"text", "not a program", {}},
    };
    writeIni(kIni);
    server.setFile("help.exe", ProgramWithVersion(1, 2, 3, 4));
    // One driver serves every round, answering each acceptance dialog with Continua.
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeLocal("help.exe", row.copy);
        messages.recorded.clear();
        shell.calls.clear();

        click(form.uxButtons_H4);

        EXPECT_EQ(messages.texts(), row.messages);
        // Whatever the stale copy was, it is replaced by the server's program.
        EXPECT_EQ(testsupport::readFile(local("help.exe")), ProgramWithVersion(1, 2, 3, 4));
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(shell.calls[0].kind, ShellCall::Open);
    }
}

TEST_F(LaunchToolTest, TheAnswerToTheDialogDecidesWhetherTheLaunchGoesOn)
{
    // The cases match those of Form2Test; whether the launch goes on equals the flag left
    // afterwards.
    struct Case {
        const char* name;
        bool acceptedBefore;
        Answer answer;
        bool launches;
    } const cases[] = {
        {"Continua", false, Answer::Continua, true},
        {"Annulla", false, Answer::Annulla, false},
        {"Annulla withdraws an earlier acceptance", true, Answer::Annulla, false},
        {"close box without acceptance", false, Answer::CloseBox, false},
        {"close box keeps an earlier acceptance", true, Answer::CloseBox, true},
    };
    writeIni(kIni);
    writeLocal("help.exe", ProgramWithVersion(1, 2, 3, 4));
    for (const Case& c : cases) {
        shell.calls.clear();
        // The main window persists across cases, so the flag is set anew from each row.
        form.Check1->setChecked(c.acceptedBefore);
        ModalDriver driver([&](QWidget* d) { Leave(d, c.answer); });
        click(form.uxButtons_H4);
        EXPECT_EQ(driver.seen(), 1) << c.name;
        EXPECT_EQ(shell.calls.size(), c.launches ? 1u : 0u) << c.name;
        EXPECT_EQ(form.Check1->isChecked(), c.launches) << c.name;
    }
    // The local copy carries the configured version, so no case asks the server.
    EXPECT_TRUE(requests().empty());
}

TEST_F(LaunchToolTest, ToolMissingOnTheServer)
{
    writeIni(kIni);
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
    BusyLog busy({form.Label3, form.Shape1, form.Shape2, form.Label4});
    click(form.uxButtons_H4);
    // With no base address, the second click is refused with the site message and makes no
    // request; only the first click's HEAD is logged.
    context.baseUrl.clear();  // no site answered at start-up: nothing to ask
    click(form.uxButtons_H4);

    EXPECT_EQ(messages.texts(), QStringList({"File inesistente sul Server", "Sito Velmar non raggiungibile"}));
    EXPECT_EQ(requests(), std::vector<std::string>{"HEAD /assistenza/help.exe"});
    EXPECT_TRUE(busy.entries.empty());
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(LaunchToolTest, OnlyPlainFileNamesAreRequestedWrittenOrStarted)
{
    // Parent steps, separators of both kinds, absolute and drive paths, a URL, a tab and empty
    // names; each must be refused before any request.
    const char* names[] = {"../evil.exe", "..\\evil.exe", "..", ".", "", "/tmp/evil.exe", "sub/evil.exe",
                           "C:evil.exe", "http://127.0.0.1/evil.exe", "evil\t.exe"};
    // The server holds files at the paths these names would reach, so a request slipping through
    // would find them.
    server.setFile("/evil.exe", "payload");
    server.setFile("/assistenza/sub/evil.exe", "payload");
    for (const char* name : names) {
        messages.recorded.clear();
        writeIni(std::string("[1]\neseguibile=") + name + "\nversione=\n");
        ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
        click(form.uxButtons_H4);
        EXPECT_EQ(messages.texts(), QStringList{"File inesistente sul Server"}) << name;
    }
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(shell.calls.empty());
    // Nothing is written: the temporary folder holds only the data folder, and that only the
    // configuration.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Velmarassist"});
    EXPECT_EQ(QDir(context.dataFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"velmarassist.ini"});
}

TEST_F(LaunchToolTest, ConfiguredDigestGuardsBothCopies)
{
    const std::string good = ProgramWithVersion(1, 2, 3, 4);
    // Lowercase hex; it is written in uppercase below, so the comparison must ignore case.
    const QString sha = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(good), QCryptographicHash::Sha256).toHex());
    const std::string tampered = good + "tampered";
    struct Case {
        const char* name;
        std::string localCopy;  // "" for none
        std::string onServer;
        bool fetches;
        bool starts;
        std::string localAfter;
    } const cases[] = {
        {"local copy matches", good, tampered, false, true, good},
        {"local copy of the right version but another digest is fetched anew", tampered, good, true, true, good},
        {"fresh copy that differs is removed and the previous kept", ProgramWithVersion(1, 0, 0, 0), tampered, true,
         false, ProgramWithVersion(1, 0, 0, 0)},
        {"fresh copy that differs, no previous copy", "", tampered, true, false, ""},
    };
    for (const Case& c : cases) {
        server.clearLog();
        shell.calls.clear();
        messages.recorded.clear();
        writeIni("[1]\neseguibile=help.exe\nversione=1.2.3.4\nsha256=" + sha.toUpper().toStdString() + "\n");
        // The copy is removed each round so no case inherits the previous one's file.
        QFile::remove(local("help.exe"));
        if (!c.localCopy.empty())
            writeLocal("help.exe", c.localCopy);
        server.setFile("help.exe", c.onServer);
        ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });

        click(form.uxButtons_H4);

        EXPECT_EQ(server.count("GET", "help.exe") > 0, c.fetches) << c.name;
        EXPECT_EQ(shell.calls.size(), c.starts ? 1u : 0u) << c.name;
        EXPECT_EQ(messages.texts().contains("Il file scaricato non è integro: avvio annullato"), !c.starts) << c.name;
        EXPECT_EQ(testsupport::readFile(local("help.exe")), c.localAfter) << c.name;
        // Hidden files are counted too, so a leftover temporary file would raise the count above 1
        // (configuration only) or 2 (with the tool).
        EXPECT_EQ(QDir(context.dataFolder).entryList(QDir::Files | QDir::Hidden).size(),
                  c.localAfter.empty() ? 1 : 2)
            << c.name << ": only the configuration and the tool remain";
    }
}

TEST_F(LaunchToolTest, ButtonsAreDisabledWhileATransferRuns)
{
    writeIni(kIni);
    // help.exe has no local copy and 400 KiB on the server, long enough for the timer to tick
    // during the transfer; sos.exe on the server would reveal a stray SOS launch.
    server.setFile("help.exe", std::string(400 * 1024, 'h'));
    server.setFile("sos.exe", ProgramWithVersion(2, 0, 0, 0));
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
    int ticksDuringTransfer = 0;
    bool anyEnabled = false;
    QTimer meddler;
    meddler.setInterval(0);
    // While the busy text shows: counts the tick, records whether any button is enabled, clicks
    // SOS and Altro, and emits Download's click directly, past its disabled state.
    QObject::connect(&meddler, &QTimer::timeout, [&] {
        if (!form.Label3->isVisibleTo(&form))
            return;
        ++ticksDuringTransfer;
        anyEnabled = anyEnabled || form.uxButtons_H4->Enabled() || form.uxButtons_H1->Enabled()
            || form.uxButtons_H3->Enabled();
        QTest::mouseClick(form.uxButtons_H1, Qt::LeftButton);
        QTest::mouseClick(form.uxButtons_H3, Qt::LeftButton);
        emit form.uxButtons_H4->Click();  // even a click that got through starts nothing
    });
    meddler.start();

    click(form.uxButtons_H4);
    meddler.stop();

    EXPECT_GT(ticksDuringTransfer, 0);
    EXPECT_FALSE(anyEnabled);
    // The meddling clicks opened no second acceptance dialog.
    EXPECT_EQ(driver.seen(), 1);
    EXPECT_EQ(server.count("HEAD", "sos.exe"), 0u);
    EXPECT_EQ(server.count("HEAD", "help.exe"), 1u);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].target, local("help.exe"));
    // Altro opened no dialog during the transfer.
    EXPECT_EQ(Form3::Instance(context), nullptr);
    EXPECT_TRUE(form.uxButtons_H4->Enabled() && form.uxButtons_H1->Enabled() && form.uxButtons_H3->Enabled());
}

// No launch ends without a word: when the system refuses to start or open the tool, the local
// copy or the fresh one, the customer is told.
TEST_F(LaunchToolTest, RefusedStartIsSaid)
{
    writeIni(kIni);
    writeLocal("help.exe", ProgramWithVersion(1, 2, 3, 4));  // the configured version: started as it is
    server.setFile("sos.exe", ProgramWithVersion(2, 0, 0, 0));  // fetched first
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
    // Every start is refused; Download reaches it with the local copy and SOS with the fetched
    // one, and both must report the failure.
    shell.refuse = true;
    for (QWidget* button : {static_cast<QWidget*>(form.uxButtons_H4), static_cast<QWidget*>(form.uxButtons_H1)}) {
        messages.recorded.clear();
        click(button);
        EXPECT_EQ(messages.texts(), QStringList{launcher::kStartFailedMessage}) << button->objectName().toStdString();
    }
    EXPECT_EQ(shell.calls.size(), 2u);
}

// Another launch of the same tool file holds its lock (another launcher, or a click still
// running): HELP, SOS and "Download" then do nothing at all; once it has ended they launch.
TEST_F(LaunchToolTest, ToolLaunchedElsewhereMakesTheClickDoNothing)
{
    // Section 3 also names sos.exe, so the dialog's row 0 and the SOS button share one file and
    // one lock.
    writeIni(kIni + "[3]\nnome=Altro strumento\neseguibile=sos.exe\n");
    server.setFile("sos.exe", ProgramWithVersion(2, 0, 0, 0));
    ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
    // Opens the dialog, or brings the open one, and downloads its row 0.
    const auto download = [this] {
        Form3* dialog = Form3::ShowModeless(context);
        dialog->List1->setCurrentRow(0);
        QTest::mouseClick(dialog->uxButtons_H4, Qt::LeftButton);
    };
    {
        // The lock on sos.exe lasts until the end of this block.
        const launcher::ToolLock elsewhere(local("sos.exe"));
        ASSERT_TRUE(elsewhere.held());
        click(form.uxButtons_H1);
        click(form.uxButtons_H3);  // accepts the clause and opens the dialog
        download();
        EXPECT_TRUE(requests().empty());
        EXPECT_TRUE(shell.calls.empty());
        EXPECT_TRUE(messages.texts().isEmpty());
        // No copy was written while the lock was held.
        EXPECT_FALSE(QFile::exists(local("sos.exe")));
    }
    // With the lock released, SOS and the dialog's Download each launch once.
    click(form.uxButtons_H1);
    download();
    EXPECT_EQ(shell.calls.size(), 2u);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LaunchToolTest, AltroAsksForTheClauseOnlyWhileNoAcceptanceHolds)
{
    writeIni(kIni);
    {
        // Annulla: the acceptance dialog appears and no alternative-assistance dialog is opened.
        ModalDriver driver([](QWidget* d) { Leave(d, Answer::Annulla); });
        click(form.uxButtons_H3);
        EXPECT_EQ(driver.seen(), 1);
        EXPECT_EQ(Form3::Instance(context), nullptr);
    }
    {
        ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
        click(form.uxButtons_H3);
        EXPECT_EQ(driver.seen(), 1);
        ASSERT_NE(Form3::Instance(context), nullptr);
        EXPECT_TRUE(Form3::Instance(context)->isVisible());
    }
    // The dialog is closed and deleted so the next click has to open a new one.
    Form3* open = Form3::Instance(context);
    open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
        click(form.uxButtons_H3);  // the acceptance holds: straight to the dialog
        // The acceptance from the previous block holds, so no acceptance dialog is asked.
        EXPECT_EQ(driver.seen(), 0);
        EXPECT_NE(Form3::Instance(context), nullptr);
    }
    {
        // An "Annulla" in a later acceptance dialog withdraws it, and "Altro" asks again.
        ModalDriver driver([](QWidget* d) { Leave(d, Answer::Annulla); });
        // Download asks for the acceptance again even while it holds; Annulla there withdraws it,
        // so Altro asks too, which makes two dialogs.
        click(form.uxButtons_H4);
        click(form.uxButtons_H3);
        EXPECT_EQ(driver.seen(), 2);
    }
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(LaunchToolTest, WebSiteLabelOpensTheHost)
{
    form.Label2->setText("assistenza.velmar.it");
    QTest::mouseClick(form.Label2, Qt::LeftButton);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].kind, ShellCall::Open);
    EXPECT_EQ(shell.calls[0].target, "http://assistenza.velmar.it");
    EXPECT_EQ(shell.calls[0].verb, "open");
    EXPECT_EQ(shell.calls[0].owner, 0u);
    EXPECT_EQ(shell.calls[0].showCommand, platform::SwShowNormal);
}

}  // namespace
}  // namespace launchtest
