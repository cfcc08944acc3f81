// The alternative-assistance dialog: its lists, the download of the selected tool, and what
// happens when it is shown again or closed while its transfer runs.

#include "LaunchFixture.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/forms/Form1.h"
#include "launcher/look/ShapeWidget.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace launchtest {
namespace {

using platform::ShellCall;

// Sections 3 and 5 fill rows 0 and 2 of the eight-row lists (section n goes to row n - 3); section
// 1, HELP, does not appear in them.
const std::string kSections3And5 =
    "[1]\nnome=HELP\n[3]\nnome=Strumento tre\neseguibile=tre.exe\n[5]\nnome=Strumento cinque\neseguibile=cinque.exe\n";

// Gathers each row's text in order, empty rows as empty strings, so whole lists can be compared
// exactly.
QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class Form3Test : public LaunchTest {
protected:
    Form3* open()
    {
        // The dialog can be opened from the launcher context alone, without a main window.
        Form3* dialog = Form3::ShowModeless(context);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Makes the row current; TheMarkedRowIsAlwaysTheSelection shows that this also selects it.
    void select(Form3* dialog, int row) { dialog->List1->setCurrentRow(row); }
    void download(Form3* dialog) { QTest::mouseClick(dialog->uxButtons_H4, Qt::LeftButton); }
};

TEST_F(Form3Test, ListsHoldEightEntriesInSectionOrder)
{
    writeIni(kSections3And5);
    Form3* dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "  Assistenze Alternative");
    EXPECT_EQ(dialog->size(), QSize(409, 314));
    // Rows for the sections absent from the file stay as empty entries, so row indexes keep their
    // section positions.
    EXPECT_EQ(texts(dialog->List1),
              QStringList({"Strumento tre", "", "Strumento cinque", "", "", "", "", ""}));
    // The hidden second list carries each row's file name at the same index as its name in the
    // first, so one row index picks both.
    EXPECT_EQ(texts(dialog->List2), QStringList({"tre.exe", "", "cinque.exe", "", "", "", "", ""}));
    EXPECT_FALSE(dialog->List1->isHidden());
    EXPECT_TRUE(dialog->List2->isHidden());
    for (QWidget* w : {static_cast<QWidget*>(dialog->Label3), static_cast<QWidget*>(dialog->Label4),
                       static_cast<QWidget*>(dialog->Shape1), static_cast<QWidget*>(dialog->Shape2)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
}

TEST_F(Form3Test, WithoutConfigurationTheListsAreEmptyEntriesAndTheFolderIsMade)
{
    // No configuration is written, so the data folder does not exist yet; opening the dialog must
    // create it with owner-only access.
    Form3* dialog = open();
    EXPECT_EQ(texts(dialog->List1), QStringList(8, QString()));
    EXPECT_EQ(texts(dialog->List2), QStringList(8, QString()));
    EXPECT_TRUE(QFileInfo(context.dataFolder).isDir());
    EXPECT_TRUE(OwnerOnly(context.dataFolder));
}

TEST_F(Form3Test, DownloadFetchesAndStartsTheSelectedTool)
{
    writeIni(kSections3And5);
    // A stale local copy exists but is still replaced: the check on readFile expects the server's
    // body, not "old copy".
    writeLocal("cinque.exe", "old copy");
    const std::string body(10000, 'c');
    server.setFile("cinque.exe", body);
    Form1 mainWindow(context);
    Form3* dialog = open();
    // The dialog's busy widgets must show and hide in the shared order, while the main window's
    // stay untouched although a main window exists.
    BusyLog busy({dialog->Label3, dialog->Shape1, dialog->Shape2, dialog->Label4});
    BusyLog mainBusy({mainWindow.Label3, mainWindow.Shape1, mainWindow.Shape2, mainWindow.Label4});
    select(dialog, 2);

    download(dialog);

    // The first request is a HEAD for the file under /assistenza/ on the site.
    EXPECT_EQ(requests().front(), "HEAD /assistenza/cinque.exe");
    EXPECT_EQ(testsupport::readFile(local("cinque.exe")), body);
    EXPECT_EQ(busy.entries, kBusyShowAndHide);
    EXPECT_TRUE(mainBusy.entries.empty());
    EXPECT_EQ(dialog->Label4->text(), "100%");
    // At 100% the bar is 5600 / 15 pixels wide, which integer division makes 373.
    EXPECT_EQ(dialog->Shape1->width(), 5600 / 15);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].kind, ShellCall::Open);
    EXPECT_EQ(shell.calls[0].target, local("cinque.exe"));
    // The owner handed to the shell is the dialog's native window, since the launch came from the
    // dialog.
    EXPECT_EQ(shell.calls[0].owner, quintptr(dialog->winId()));
    EXPECT_EQ(shell.calls[0].showCommand, platform::SwShow);
    EXPECT_TRUE(OwnerOnly(local("cinque.exe"), false));  // not a program: opened, not run
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(dialog->isVisible());  // the dialog stays open after a launch
}

TEST_F(Form3Test, NothingToDownloadOrNotOnTheServer)
{
    // Section 6 (row 3) names a file outside the folder and section 7 (row 4) names one the server
    // does not have.
    writeIni(kSections3And5 + "[6]\nnome=Fuori\neseguibile=../fuori.exe\n[7]\nnome=Sparito\neseguibile=sparito.exe\n");
    Form3* dialog = open();
    struct Case {
        const char* name;
        int row;  // -1: no selection
        QStringList messages;
        // The number of requests expected for the case.
        size_t heads;
    } const cases[] = {
        {"no selection", -1, {Form3::kChooseToolMessage}, 0},
        {"empty entry (cannot be selected)", 1, {Form3::kChooseToolMessage}, 0},
        {"a name that leaves the folder", 3, {"File inesistente sul Server"}, 0},
        {"not on the server", 4, {"File inesistente sul Server"}, 1},
    };
    for (const Case& c : cases) {
        // Log, messages and selection are reset each round, so every case is counted on its own
        // and no earlier selection carries over.
        server.clearLog();
        messages.recorded.clear();
        dialog->List1->clearSelection();
        if (c.row >= 0)
            select(dialog, c.row);
        // A path leaving the folder is refused with the server message before any request; a
        // missing file costs exactly one HEAD.
        download(dialog);
        EXPECT_EQ(messages.texts(), c.messages) << c.name;
        EXPECT_EQ(requests().size(), c.heads) << c.name;
    }
    // A row made current by focus alone must not count as chosen: nothing is started and nothing
    // is written outside the data folder.
    dialog->List1->setFocus();  // focus makes a row current without choosing it
    dialog->List1->clearSelection();
    download(dialog);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/fuori.exe"));
}

// By keyboard: the rows without a tool are skipped, Up on the first row stays there, Return in
// the list is "Download" of the chosen row and Escape is "Annulla".
TEST_F(Form3Test, KeyboardChoosesDownloadsAndCancels)
{
    writeIni(kSections3And5);
    // Only the tool of row 2 is on the server, which is the row that Return must download.
    server.setFile("cinque.exe", "cinque");
    Form3* dialog = open();
    QListWidget* list = dialog->List1;
    list->setFocus();
    select(dialog, 0);
    // Up on the first row must keep row 0 current.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);  // the empty row 1 is passed over
    EXPECT_EQ(list->selectedItems().size(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);  // nothing below but empty rows

    // On failure the message lists the recorded texts, the focused widget and the request count.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(shell.calls.size(), 1u) << messages.texts().join("|").toStdString() << " focus "
                                      << (dialog->focusWidget() ? dialog->focusWidget()->objectName().toStdString() : "none")
                                      << " requests " << requests().size();
    EXPECT_EQ(shell.calls[0].target, local("cinque.exe"));

    // Escape may delete the dialog, so a guarded pointer is used and either a deleted or a hidden
    // dialog is accepted.
    const QPointer<Form3> alive(dialog);
    QTest::keyClick(list, Qt::Key_Escape);
    // Runs the pending deletions so that Instance reports no open dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    EXPECT_EQ(Form3::Instance(context), nullptr);
}

// The list never marks a row that is not the one "Download" would fetch: its current row is
// the selected one, or none while nothing is selected.
TEST_F(Form3Test, TheMarkedRowIsAlwaysTheSelection)
{
    writeIni(kSections3And5);
    Form3* dialog = open();
    QListWidget* list = dialog->List1;
    // Checks the invariant: the current item is either none or selected, and the selected row (-1
    // when none) equals the current row.
    const auto markedIsChosen = [&](const char* step) {
        const QListWidgetItem* current = list->currentItem();
        EXPECT_TRUE(current == nullptr || current->isSelected()) << step << ": row " << list->currentRow();
        EXPECT_EQ(list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().first()), list->currentRow())
            << step;
    };
    // Sends a FocusIn event with the given reason straight to the list, without needing an active
    // window.
    const auto focusIn = [&](Qt::FocusReason reason) {
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(list, &in);
    };

    focusIn(Qt::TabFocusReason);  // the list would make its first row current here
    markedIsChosen("focus without a selection");
    // Clicks the centre of row 2's rectangle in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    markedIsChosen("row clicked");
    EXPECT_EQ(list->currentRow(), 2);
    list->clearSelection();
    markedIsChosen("selection cleared");
    EXPECT_EQ(list->currentItem(), nullptr);
    focusIn(Qt::ActiveWindowFocusReason);
    markedIsChosen("focus again");
    QTest::keyClick(list, Qt::Key_Down);
    markedIsChosen("arrow key");
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);  // moves the current row alone
    markedIsChosen("arrow key with control");
    select(dialog, 0);
    markedIsChosen("row set by the program");
    EXPECT_EQ(list->currentRow(), 0);
    // Row 4 has no tool; after trying to select it, current row and selection must still agree.
    select(dialog, 4);
    markedIsChosen("a row without a tool, which cannot be chosen");
}

// A keyboard user sees where the focus is: while the list has it, a frame in the list's green
// runs inside its border, also with nothing chosen and under a dark desktop theme.
TEST_F(Form3Test, TheListShowsTheKeyboardFocus)
{
    writeIni(kSections3And5);
    // The application palette is saved so that it can be restored at the end and later tests keep
    // the default look.
    const QPalette saved = QApplication::palette();
    QPalette dark(QColor(0xEE, 0xEE, 0xEE), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    // The same green that BusyTextIsReadableOnTheDialog expects for the list's text.
    const QColor green(0, 131, 63);
    for (const bool darkTheme : {false, true}) {
        QApplication::setPalette(darkTheme ? dark : saved);
        Form3* dialog = open();
        QListWidget* list = dialog->List1;
        dialog->activateWindow();
        // Focus changes need an active window; the test stops here if the platform cannot activate
        // the dialog.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << darkTheme;
        // Focus is moved away first, so the edges can be checked without the frame.
        dialog->uxButtons_H1->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->hasFocus(); }, 2000)) << darkTheme;
        // Samples the middle pixel of each of the viewport's four edges, where a frame inside the
        // border is drawn.
        const auto edges = [&] {
            const QImage image = list->viewport()->grab().toImage();
            const int w = image.width(), h = image.height();
            QList<QColor> colours;
            for (const QPoint& p : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
                colours << image.pixelColor(p);
            return colours;
        };
        for (const QColor& c : edges())
            EXPECT_NE(c, green) << darkTheme << ": a frame without the focus";
        list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 2000)) << darkTheme;
        for (const QColor& c : edges())
            EXPECT_EQ(c, green) << darkTheme << ": " << c.name().toStdString();
        // The dialog is closed and deleted so that the next round opens a new one under the other
        // palette.
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QApplication::setPalette(saved);
}

// The busy text stands on the dialog's white ground in the list's green, so it can be read.
TEST_F(Form3Test, BusyTextIsReadableOnTheDialog)
{
    Form3* dialog = open();
    const QColor green(0, 131, 63);
    EXPECT_EQ(dialog->Label3->palette().color(QPalette::WindowText), green);
    EXPECT_EQ(dialog->List1->palette().color(QPalette::Text), green);
    // The busy text is hidden by default; it is shown so that it can be grabbed.
    dialog->Label3->show();
    // Grabs the dialog's own region under the label, so the ground the dialog paints is included.
    const QImage shown = dialog->grab(dialog->Label3->geometry()).toImage();
    int greenPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            greenPixels += shown.pixelColor(x, y).green() > shown.pixelColor(x, y).red() + 60;
    EXPECT_GT(greenPixels, 30) << "size " << shown.width() << " x " << shown.height() << ", corner "
                               << shown.pixelColor(0, 0).name().toStdString();
}

TEST_F(Form3Test, ShowingAgainBringsTheOpenDialogWithItsSelection)
{
    writeIni(kSections3And5);
    Form1 mainWindow(context);
    mainWindow.Check1->setChecked(true);  // accepted earlier: "Altro" opens the dialog directly
    QTest::mouseClick(mainWindow.uxButtons_H3, Qt::LeftButton);
    Form3* dialog = Form3::Instance(context);
    ASSERT_NE(dialog, nullptr);
    select(dialog, 2);
    // The file is changed while the dialog is open: showing it again must reuse that instance,
    // selection and old rows included.
    writeIni("[3]\nnome=Cambiato\n");
    QTest::mouseClick(mainWindow.uxButtons_H3, Qt::LeftButton);
    Form3* again = Form3::Instance(context);
    EXPECT_EQ(again, dialog);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->List1->currentRow(), 2);
    EXPECT_EQ(again->List1->item(0)->text(), "Strumento tre");  // not filled anew
    EXPECT_EQ(again->List1->count(), 8);

    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form3::Instance(context), nullptr);
    // After the close and the deletion, opening anew builds a new instance that reads the changed
    // file.
    EXPECT_EQ(open()->List1->item(0)->text(), "Cambiato");  // a new load reads the file again
}

TEST_F(Form3Test, DigestMismatchKeepsThePreviousCopy)
{
    const std::string good = "the real tool";
    // The digest of the good body as lowercase hex, written into section 4, which is row 1.
    const std::string sha =
        QCryptographicHash::hash(QByteArray::fromStdString(good), QCryptographicHash::Sha256).toHex().toStdString();
    writeIni("[4]\nnome=Quattro\neseguibile=quattro.exe\nsha256=" + sha + "\n");
    writeLocal("quattro.exe", "previous");
    server.setFile("quattro.exe", "something else");
    Form3* dialog = open();
    select(dialog, 1);
    download(dialog);
    // The body does not match the digest: nothing is started and the previous copy stays in place.
    EXPECT_EQ(messages.texts(), QStringList{"Il file scaricato non è integro: avvio annullato"});
    EXPECT_EQ(testsupport::readFile(local("quattro.exe")), "previous");
    EXPECT_TRUE(shell.calls.empty());

    // The same dialog retried with the matching body replaces the copy and starts it.
    server.setFile("quattro.exe", good);
    download(dialog);
    EXPECT_EQ(testsupport::readFile(local("quattro.exe")), good);
    EXPECT_EQ(shell.calls.size(), 1u);
}

TEST_F(Form3Test, ClosingDuringTheTransferStopsItAndUnloadsTheDialog)
{
    writeIni(kSections3And5);
    server.setFile("tre.exe", std::string(400 * 1024, 'z'));
    // The server pauses mid-body, so that the transfer is still running when the timer closes
    // the dialog however fast the machine is.
    testsupport::HttpOverride pause;
    // The 400 KiB body pauses for 500 ms after its first 100 KiB.
    pause.stallAfter = 100 * 1024;
    pause.stallFor = std::chrono::milliseconds(500);
    server.setOverride("tre.exe", pause);
    Form1 mainWindow(context);
    Form3* dialog = open();
    QPointer<Form3> guard(dialog);
    select(dialog, 0);
    // Starts true and is ANDed on every tick, so a single tick with any of the three buttons
    // enabled leaves it false.
    bool buttonsDisabled = true;
    int ticks = 0;
    QTimer closer;
    closer.setInterval(0);
    // A zero-interval timer fires whenever the event loop runs, which happens inside the download
    // call; it counts only while the busy text shows and closes the dialog on the third such tick.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The guard is checked because closing deletes the dialog while the timer may still fire.
        if (!guard || !guard->Label3->isVisibleTo(guard))
            return;
        buttonsDisabled = buttonsDisabled && !guard->uxButtons_H4->Enabled() && !guard->uxButtons_H1->Enabled()
            && !mainWindow.uxButtons_H4->Enabled();
        if (++ticks == 3)
            guard->close();
    });
    closer.start();

    // Returns only once the transfer has ended or been stopped, with the timer running meanwhile.
    download(dialog);
    closer.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(buttonsDisabled);
    // The dialog is gone, no partial file is left, nothing is started or said, and the main
    // window's Download is enabled again.
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(Form3::Instance(context), nullptr);
    EXPECT_FALSE(QFileInfo::exists(local("tre.exe")));
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(mainWindow.uxButtons_H4->Enabled());
}

}  // namespace
}  // namespace launchtest
