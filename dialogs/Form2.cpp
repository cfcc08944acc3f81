#include "dialogs/Form2.h"

#include "controls/button/uxButtons_H.h"
#include "dialogs/DialogOwner.h"
#include "launcher/look/WindowDesign.h"

#include <QFont>
#include <QPalette>

Form2::Form2(QCheckBox* acceptanceFlag)
    : QDialog(launcher::OwnerWindowOf(acceptanceFlag)), acceptance(acceptanceFlag)
{
    // The controls are made under their design names; the dialog's design
    // (":/velmar/Form2.json") gives the window and every control its settings, tab order and
    // first focus, and the buttons their stored settings ("Continua" starts disabled).
    Check1 = launcher::MakeNamed<QCheckBox>(this, QStringLiteral("Check1"));

    Label1 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    uxButtons_H1 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H1"));
    uxButtons_H2 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H2"));

    launcher::ApplyWindowDesign(this, QStringLiteral(":/velmar/Form2.json"));
    launcher::MakeDialogOfItsOwner(this);
    // Escape refuses as "Annulla" does; the close box keeps its own handling.
    uxButtons_H2->setCancel(true);

    // toggled reports every change of the tick: mouse, space key or program.
    connect(Check1, &QCheckBox::toggled, this, &Form2::Check1_Click);
    connect(uxButtons_H1, &uxButtons_H::Click, this, &Form2::uxButtons_H1_Click);
    connect(uxButtons_H2, &uxButtons_H::Click, this, &Form2::uxButtons_H2_Click);

    Form_Load();
}

Form2::~Form2() = default;

void Form2::ShowModal(QCheckBox* acceptanceFlag)
{
    Form2 dialog(acceptanceFlag);
    dialog.exec();
}

QString Form2::ClauseText()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Gentile Cliente,") + crlf
        + QStringLiteral("con la presente la informiamo che il tempo di collegamento ")
        + QStringLiteral("tramite il servizio di assistenza remota è") + crlf
        + QStringLiteral("                           (minimo fatturabile 30 minuti) alle tariffe solite in uso.") + crlf
        + QStringLiteral("Al termine dell'assistenza Vi verrà inviato un rapportino che riepiloga il tempo e la "
                         "motivazione dell'intervento.")
        + crlf + QStringLiteral("Verrà emessa regolare fattura a fine del corrente mese.");
}

void Form2::Form_Load()
{
    Label1->setText(ClauseText());
}

void Form2::Check1_Click()
{
    // Every change of the tick flips "Continua"; both start in step (unticked, disabled).
    uxButtons_H1->setEnabled(!uxButtons_H1->Enabled());
}

void Form2::uxButtons_H1_Click()
{
    if (acceptance)
        acceptance->setChecked(true);
    accept();
}

void Form2::uxButtons_H2_Click()
{
    if (acceptance)
        acceptance->setChecked(false);
    reject();
}
