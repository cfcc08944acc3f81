#pragma once
// The acceptance dialog: the customer ticks the box under the billing clause and presses
// "Continua" to accept, or "Annulla" to refuse. The answer goes into the main window's
// hidden acceptance box (1 accepted, 0 not). The dialog is built anew for every showing,
// so each showing starts unticked with "Continua" disabled.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>

class uxButtons_H;

class Form2 : public QDialog {
    Q_OBJECT
public:
    // acceptanceFlag is the main window's Check1; the dialog only writes it. The dialog belongs
    // to the window that holds the flag: it opens centred on it and stays above it.
    explicit Form2(QCheckBox* acceptanceFlag);
    ~Form2() override;

    // Loads the dialog, shows it modally over the flag's window and returns once it has closed
    // and been unloaded.
    static void ShowModal(QCheckBox* acceptanceFlag);

    // The billing clause written into Label1 at load.
    static QString ClauseText();

    QCheckBox* Check1 = nullptr;
    QLabel* Label1 = nullptr;
    uxButtons_H* uxButtons_H1 = nullptr;  // "Continua"
    uxButtons_H* uxButtons_H2 = nullptr;  // "Annulla"

private:
    void Form_Load();
    void Check1_Click();
    void uxButtons_H1_Click();
    void uxButtons_H2_Click();

    QPointer<QCheckBox> acceptance;
};
