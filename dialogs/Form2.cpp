#include "dialogs/Form2.h"

#include "controls/button/uxButtons_H.h"
#include "dialogs/DialogSupport.h"

#include <QFont>
#include <QPalette>

using dialogs::TwipsRect;

Form2::Form2(QCheckBox* acceptanceFlag) : QDialog(nullptr), acceptance(acceptanceFlag)
{
    setWindowTitle(QStringLiteral(" Clausola di accettazione intervento"));
    // Sizable tool window with a close box only; it has no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Check1 = new QCheckBox(QStringLiteral("accetto le condizioni d'uso"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsRect(1200, 4725, 200, 200));

    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(240, 1080, 4095, 3255));
    Label1->setFont(QFont(QStringLiteral("Arial"), 12));
    Label1->setWordWrap(true);
    Label1->hide();

    uxButtons_H1 = new uxButtons_H(this);
    uxButtons_H1->setObjectName(QStringLiteral("uxButtons_H1"));
    uxButtons_H1->setGeometry(TwipsRect(720, 5160, 1335, 495));
    uxButtons_H1->setCaption(QStringLiteral("Continua"));
    uxButtons_H1->setEnabled(false);

    uxButtons_H2 = new uxButtons_H(this);
    uxButtons_H2->setObjectName(QStringLiteral("uxButtons_H2"));
    uxButtons_H2->setGeometry(TwipsRect(2520, 5160, 1335, 495));
    uxButtons_H2->setCaption(QStringLiteral("Annulla"));

    setTabOrder(Check1, uxButtons_H1);
    setTabOrder(uxButtons_H1, uxButtons_H2);
    Check1->setFocus();

    // toggled reports every change of the tick: mouse, space key or program.
    connect(Check1, &QCheckBox::toggled, this, &Form2::Check1_Click);
    connect(uxButtons_H1, &uxButtons_H::Click, this, &Form2::uxButtons_H1_Click);
    connect(uxButtons_H2, &uxButtons_H::Click, this, &Form2::uxButtons_H2_Click);

    dialogs::PlaceCentred(this, 4695, 5790);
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
