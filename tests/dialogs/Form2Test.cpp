// The acceptance dialog: its opening state, the tick that drives "Continua", and what each
// way of leaving does to the main window's acceptance flag.

#include "controls/button/uxButtons_H.h"
#include "dialogs/Form2.h"
#include "ModalDriver.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::ModalDriver;

namespace {

// Clicks at a fixed point near the top-left corner instead of the widget's centre; the odd-tick
// test below shows that each such click toggles the box.
void Tick(Form2& dialog) { QTest::mouseClick(dialog.Check1, Qt::LeftButton, {}, QPoint(5, 5)); }
// Presses at the button's centre, QTest's default; on a disabled uxButtons_H this must leave
// everything as it was, as ContinuaDoesNothingWhileDisabled checks.
void Press(uxButtons_H* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Builds the dialog without showing it and checks its starting state: Continua off until a tick,
// Annulla on, and the clause label filled but hidden.
TEST(Form2, OpensFromItsDesign)
{
    // The check box is the acceptance flag handed to the dialog; it sits in no window, which is
    // why the dialog ends up with no parent widget.
    QCheckBox flag;
    Form2 dialog(&flag);
    // The comparison is exact, so the leading space is part of the expected title.
    EXPECT_EQ(dialog.windowTitle(), " Clausola di accettazione intervento");
    EXPECT_EQ(dialog.size(), QSize(313, 386));
    EXPECT_FALSE(dialog.Check1->isChecked());
    EXPECT_FALSE(dialog.uxButtons_H1->Enabled());
    EXPECT_TRUE(dialog.uxButtons_H2->Enabled());
    EXPECT_EQ(dialog.uxButtons_H1->Caption(), "Continua");
    EXPECT_EQ(dialog.uxButtons_H2->Caption(), "Annulla");
    EXPECT_TRUE(dialog.Label1->isHidden());
    // The label holds exactly ClauseText, so the next test can check the wording through
    // ClauseText alone.
    EXPECT_EQ(dialog.Label1->text(), Form2::ClauseText());
    // A dialog, of the flag's window when it has one (here it has none).
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    EXPECT_EQ(dialog.parentWidget(), nullptr);
}

TEST(Form2, ClauseTextIsJoinedWithLineBreaks)
{
    const QStringList lines = Form2::ClauseText().split("\r\n");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Gentile Cliente,");
    EXPECT_EQ(lines[1], QString::fromUtf8("con la presente la informiamo che il tempo di collegamento tramite il "
                                          "servizio di assistenza remota è"));
    // Together with the next line this pins the indentation at exactly 27 spaces: at least 27 are
    // required here, and a 28th is rejected there.
    EXPECT_TRUE(lines[2].startsWith(QString(27, ' ') + "(minimo fatturabile 30 minuti)"));
    EXPECT_FALSE(lines[2].startsWith(QString(28, ' ')));
    EXPECT_EQ(lines[4], QString::fromUtf8("Verrà emessa regolare fattura a fine del corrente mese."));
}

TEST(Form2, ContinuaIsEnabledExactlyAfterAnOddNumberOfTicks)
{
    // A fresh dialog for each count starts unticked, so 1, 3 and 5 ticks must enable Continua and
    // 2 and 4 must disable it again.
    for (int ticks = 1; ticks <= 5; ++ticks) {
        QCheckBox flag;
        Form2 dialog(&flag);
        for (int i = 0; i < ticks; ++i)
            Tick(dialog);
        EXPECT_EQ(dialog.uxButtons_H1->Enabled(), ticks % 2 == 1) << ticks << " ticks";
        EXPECT_EQ(dialog.Check1->isChecked(), ticks % 2 == 1) << ticks << " ticks";
    }
    // A change made by the program flips the button as well.
    QCheckBox flag;
    Form2 dialog(&flag);
    // No mouse event here: Continua follows the box's checked state itself, not only a user's
    // click.
    dialog.Check1->setChecked(true);
    EXPECT_TRUE(dialog.uxButtons_H1->Enabled());
}

TEST(Form2, EachWayOfLeavingSetsTheFlag)
{
    enum class Leave { Continua, Annulla, CloseBox };
    // Each row gives the flag before, the way out and the flag after: Continua sets it, Annulla
    // clears it even after an earlier acceptance, and the close box leaves it as it was.
    struct Case {
        const char* name;
        bool flagBefore;
        Leave leave;
        bool flagAfter;
    } const cases[] = {
        {"Continua accepts", false, Leave::Continua, true},
        {"Annulla withdraws an earlier acceptance", true, Leave::Annulla, false},
        {"Annulla without acceptance", false, Leave::Annulla, false},
        {"close box keeps an earlier acceptance", true, Leave::CloseBox, true},
        {"close box without acceptance", false, Leave::CloseBox, false},
    };
    for (const Case& c : cases) {
        QCheckBox flag;
        flag.setChecked(c.flagBefore);
        bool sawFreshDialog = false;
        // The callback receives the modal widget that ShowModal opens; seen() counts the calls, so
        // 1 means the dialog appeared exactly once.
        ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<Form2*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Read before any action: even with the flag already set, the dialog must open
            // unticked with Continua disabled.
            sawFreshDialog = !dialog->Check1->isChecked() && !dialog->uxButtons_H1->Enabled();
            if (c.leave == Leave::Continua) {
                Tick(*dialog);
                Press(dialog->uxButtons_H1);
            } else if (c.leave == Leave::Annulla) {
                // Annulla and the close box also follow a tick, so the outcome rests on the way
                // out alone; a ticked box that is then closed still leaves an unset flag unset.
                Tick(*dialog);
                Press(dialog->uxButtons_H2);
            } else {
                Tick(*dialog);
                dialog->close();
            }
        });
        // ShowModal returns only once the dialog has closed, so the checks below see its final
        // effect on the flag.
        Form2::ShowModal(&flag);
        EXPECT_EQ(driver.seen(), 1) << c.name;
        EXPECT_TRUE(sawFreshDialog) << c.name;
        EXPECT_EQ(flag.isChecked(), c.flagAfter) << c.name;
        // No modal widget may be left active, so leaving really closed the dialog.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
    }
}

TEST(Form2, ContinuaDoesNothingWhileDisabled)
{
    QCheckBox flag;
    Form2 dialog(&flag);
    // Shown first, so that isVisible afterwards proves the press on the disabled Continua did not
    // close it.
    dialog.show();
    Press(dialog.uxButtons_H1);
    EXPECT_FALSE(flag.isChecked());
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
