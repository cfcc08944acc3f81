// The real windows as their designs open them.
#include "controls/button/uxButtons_H.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "launcher/look/ClickLabel.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/LauncherContext.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <functional>
#include <QCheckBox>
#include <QLabel>
#include <QImage>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

TEST(Windows, MainWindowOpensAsDesigned)
{
    launcher::LauncherContext context;
    Form1 form(context);
    EXPECT_EQ(form.size(), QSize(409, 402));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.windowTitle(), "  Assistenza Remota Velmar 4.0");
    // Among the labels only the web-site label shows.
    for (QLabel* label : {form.Label1, form.Label3, form.Label4})
        EXPECT_TRUE(label->isHidden()) << label->objectName().toStdString();
    EXPECT_FALSE(static_cast<QWidget*>(form.Label2)->isHidden());
    // The buttons sit on the picture's three panels.
    EXPECT_EQ(form.uxButtons_H4->geometry(), QRect(16, 288, 89, 41));
    EXPECT_EQ(form.uxButtons_H1->geometry(), QRect(160, 288, 89, 41));
    EXPECT_EQ(form.uxButtons_H3->geometry(), QRect(304, 288, 89, 41));
    EXPECT_EQ(form.uxButtons_H4->Caption(), "HELP");
    EXPECT_EQ(form.uxButtons_H1->Caption(), "SOS");
    EXPECT_EQ(form.uxButtons_H3->Caption(), "Altro");
    EXPECT_TRUE(form.Check1->isHidden());
    EXPECT_FALSE(form.Check1->isChecked());
    // An ordinary top-level window (a task-bar entry) with a minimise box, not a tool window.
    EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form.uxButtons_H4; }, 2000));
}

TEST(Windows, AcceptanceDialogOpensWithContinuaDisabled)
{
    QCheckBox acceptance;
    Form2 dialog(&acceptance);
    EXPECT_EQ(dialog.size(), QSize(313, 386));
    EXPECT_FALSE(dialog.uxButtons_H1->Enabled());
    EXPECT_TRUE(dialog.uxButtons_H2->Enabled());
    EXPECT_FALSE(dialog.Check1->isChecked());
    EXPECT_TRUE(dialog.Label1->isHidden());
    // "Continua" is drawn disabled: its face differs from the enabled "Annulla" beside it.
    EXPECT_NE(dialog.uxButtons_H1->WindowImage(), dialog.uxButtons_H2->WindowImage());
    // Ticking the box enables it.
    dialog.Check1->setChecked(true);
    EXPECT_TRUE(dialog.uxButtons_H1->Enabled());
}

TEST(Windows, AcceptanceDialogEscapeIsAnnullaAndEnterIsTheFocusedButton)
{
    // Escape refuses as "Annulla" does, wherever the focus is; the close box leaves the answer
    // alone; Enter on the focused "Continua" accepts.
    struct Row {
        const char* name;
        std::function<void(Form2&)> act;
        bool accepted;
        int result;
    };
    const Row rows[] = {
        {"Escape", [](Form2& d) { QTest::keyClick(d.Check1, Qt::Key_Escape); }, false, QDialog::Rejected},
        {"close box", [](Form2& d) { d.close(); }, true, QDialog::Rejected},
        {"Enter on Continua",
         [](Form2& d) {
             d.Check1->setChecked(true);
             d.uxButtons_H1->setFocus();
             ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == d.uxButtons_H1; }, 2000));
             QTest::keyClick(d.uxButtons_H1, Qt::Key_Return);
         },
         true, QDialog::Accepted},
    };
    for (const Row& row : rows) {
        QCheckBox acceptance;
        acceptance.setChecked(true);  // what the close box must leave as it is
        Form2 dialog(&acceptance);
        EXPECT_TRUE(dialog.uxButtons_H2->Cancel());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 2000));
        row.act(dialog);
        EXPECT_EQ(acceptance.isChecked(), row.accepted) << row.name;
        EXPECT_EQ(dialog.result(), row.result) << row.name;
        EXPECT_FALSE(dialog.isVisible()) << row.name;
    }
}

TEST(Windows, AlternativeDialogShowsOneList)
{
    // The dialog reads its data folder when it loads: an empty one of its own.
    testsupport::TempFolder data;
    platform::MessageRecorder messages;
    launcher::LauncherContext context;
    context.dataFolder = data.path() + QStringLiteral("/Velmarassist");
    Form3* dialog = Form3::ShowModeless(context);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(409, 314));
    EXPECT_FALSE(dialog->List1->isHidden());
    EXPECT_TRUE(dialog->List2->isHidden());
    EXPECT_EQ(dialog->uxButtons_H4->Caption(), "Download");
    dialog->close();
}

// Both dialogs are dialogs of the main window (kept above it, no task-bar entry or minimise box
// of their own), open centred on it, and the alternative tools close with it.
TEST(Windows, DialogsBelongToTheMainWindowAndOpenCentredOnIt)
{
    testsupport::TempFolder data;
    platform::MessageRecorder messages;
    launcher::LauncherContext context;
    context.dataFolder = data.path() + QStringLiteral("/Velmarassist");
    Form1 form(context);
    form.move(60, 40);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto belongs = [&form](QWidget* dialog, const char* name) {
        EXPECT_EQ(dialog->parentWidget(), &form) << name;
        EXPECT_EQ(dialog->windowType(), Qt::Dialog) << name;
        EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << name;
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint) << name;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog)) << name;
        const QPoint offset = dialog->frameGeometry().center() - form.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 1) << name << ": " << offset.x() << ", " << offset.y();
    };

    {
        Form2 clause(form.Check1);
        clause.show();
        belongs(&clause, "acceptance");
    }
    const QPointer<Form3> tools = Form3::ShowModeless(context, &form);
    ASSERT_FALSE(tools.isNull());
    belongs(tools, "alternative tools");
    form.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tools.isNull());
    EXPECT_EQ(Form3::Instance(context), nullptr);
}

// A dark desktop theme leaves the windows' own colours alone: the tool list keeps its green text
// on a white ground, the acceptance box stays a white box on the white picture.
TEST(Windows, DarkThemeKeepsTheDesignsColours)
{
    const QPalette saved = QApplication::palette();
    QPalette dark(QColor(0xEE, 0xEE, 0xEE), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);

    // The dialog reads its data folder when it loads: an empty one of its own.
    testsupport::TempFolder data;
    platform::MessageRecorder messages;
    launcher::LauncherContext context;
    context.dataFolder = data.path() + QStringLiteral("/Velmarassist");
    Form3* dialog = Form3::ShowModeless(context);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->List1->palette().color(QPalette::Text), QColor(0, 131, 63));
    EXPECT_EQ(dialog->List1->palette().color(QPalette::Base), QColor(Qt::white));
    // As drawn: an empty part of the list is white.
    const QImage list = dialog->List1->grab().toImage();
    EXPECT_EQ(list.pixelColor(list.width() / 2, list.height() - 6), QColor(Qt::white));
    dialog->close();

    QCheckBox acceptance;
    Form2 clause(&acceptance);
    EXPECT_EQ(clause.Check1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(clause.Check1->palette().color(QPalette::Window), QColor(Qt::white));
    Form1 form(context);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));  // the button face
    QApplication::setPalette(saved);
}

TEST(Windows, ArrowKeysOnAButtonMoveTheFocusAlongTheTabOrder)
{
    launcher::LauncherContext context;
    Form1 form(context);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.uxButtons_H4->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form.uxButtons_H4; }, 2000));
    QTest::keyClick(form.uxButtons_H4, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.uxButtons_H1);
    QTest::keyClick(form.uxButtons_H1, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.uxButtons_H3);
    QTest::keyClick(form.uxButtons_H3, Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.uxButtons_H1);
}
