#include "dialogs/Form3.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/LauncherState.h"
#include "launcher/ShapeWidget.h"
#include "launcher/ToolFile.h"
#include "launcher/ToolTransfers.h"
#include "launcher/WidgetProgressSink.h"
#include "launcher/WindowDesign.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace {

QPointer<Form3>& openDialog()
{
    static QPointer<Form3> dialog;
    return dialog;
}

}  // namespace

Form3* Form3::ShowModeless()
{
    QPointer<Form3>& dialog = openDialog();
    if (!dialog) {
        dialog = new Form3();
        dialog->Form_Load();
    }
    dialog->unloadPending = false;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

Form3* Form3::Instance() { return openDialog(); }

Form3::Form3() : QWidget(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls are made under their design names; the dialog's design
    // (":/velmar/Form3.json") gives the window and every control its settings, tab order,
    // first focus, the stacking of the busy display and the buttons' stored settings.
    List1 = launcher::MakeNamed<QListWidget>(this, QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    uxButtons_H4 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H4"));
    uxButtons_H1 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H1"));

    List2 = launcher::MakeNamed<QListWidget>(this, QStringLiteral("List2"));

    Label4 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label4"));
    Label3 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label3"));
    Shape2 = launcher::MakeNamed<ShapeWidget>(this, QStringLiteral("Shape2"));
    Shape1 = launcher::MakeNamed<ShapeWidget>(this, QStringLiteral("Shape1"));

    launcher::ApplyWindowDesign(this, QStringLiteral(":/velmar/Form3.json"));

    sink = std::make_unique<WidgetProgressSink>(Shape1, Label4);

    connect(uxButtons_H4, &uxButtons_H::Click, this, &Form3::uxButtons_H4_Click);
    connect(uxButtons_H1, &uxButtons_H::Click, this, &Form3::uxButtons_H1_Click);
    // No launch may start inside a running transfer, this dialog's or the main window's.
    connect(&launcher::ToolTransfers::instance(), &launcher::ToolTransfers::runningChanged, this,
            [this](bool running) { SetButtonsEnabled(!running); });
    SetButtonsEnabled(!launcher::ToolTransfers::instance().running());
}

Form3::~Form3() = default;

void Form3::Form_Load()
{
    using namespace launcher;
    if (!DirExists(DataFolder))
        platform::createFolder(DataFolder);  // a failure shows later as empty lists
    for (int section = 3; section <= 10; ++section) {
        List1->addItem(ReadIni(IniPath(), QString::number(section), QStringLiteral("nome")));
        List2->addItem(ReadIni(IniPath(), QString::number(section), QStringLiteral("eseguibile")));
    }
}

int Form3::SelectedRow() const
{
    // The current row alone is not a choice: the list makes its first row current when it
    // gets the focus, without selecting it.
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}

void Form3::uxButtons_H4_Click()
{
    using namespace launcher;
    if (ToolTransfers::instance().running())
        return;
    const int row = SelectedRow();
    if (row < 0 || row >= List2->count())
        return;
    const QString exe = List2->item(row)->text();
    if (exe.isEmpty())
        return;
    // Only a plain file name may come from the configuration: anything else could reach
    // outside the data folder.
    if (!IsPlainFileName(exe) || !HttpExists(BaseUrl + exe)) {
        platform::showMessage(QStringLiteral("File inesistente sul Server"));
        return;
    }
    const QString localPath = LocalPath(exe);
    const QString expectedSha = ReadIni(IniPath(), QString::number(row + 3), QStringLiteral("sha256"));

    bool startIt = false;
    {
        // Closing the dialog meanwhile only hides it: the transfer writes into its sink and
        // the dialog is unloaded once the transfer is over.
        ++transfersRunning;
        ToolTransferScope transfer;
        ToolDownload download(localPath, expectedSha);
        {
            BusyDisplay busy(Label3, Shape1, Shape2, Label4);
            download.Run(BaseUrl + exe, *sink);
        }
        --transfersRunning;
        startIt = download.Install();
    }
    if (startIt) {
        MakeOwnerExecutable(localPath);
        const quintptr owner = unloadPending ? 0 : quintptr(winId());
        platform::shell().open(owner, QStringLiteral("open"), localPath, platform::SwShow);
    }
    if (unloadPending) {
        openDialog() = nullptr;  // the next "Altro" loads a new dialog
        deleteLater();
    }
}

void Form3::uxButtons_H1_Click() { close(); }

void Form3::closeEvent(QCloseEvent* event)
{
    if (transfersRunning > 0) {
        unloadPending = true;
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}

void Form3::SetButtonsEnabled(bool enabled)
{
    uxButtons_H4->setEnabled(enabled);
    uxButtons_H1->setEnabled(enabled);
}
