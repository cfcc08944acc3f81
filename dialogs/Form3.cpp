#include "dialogs/Form3.h"

#include "controls/button/uxButtons_H.h"
#include "dialogs/DialogOwner.h"
#include "dialogs/ToolList.h"
#include "launcher/config/Configuration.h"
#include "launcher/context/DataFolder.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/look/WindowDesign.h"
#include "launcher/toollaunch/ToolLaunch.h"
#include "launcher/toollaunch/ToolLock.h"
#include "launcher/toollaunch/WidgetProgressSink.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "services/trust/Authenticity.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFont>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

Form3* Form3::ShowModeless(launcher::LauncherContext& context, QWidget* owner)
{
    Form3* dialog = Instance(context);
    if (!dialog) {
        dialog = new Form3(context, owner);
        context.alternativeTools = dialog;
        dialog->Form_Load();
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

Form3* Form3::Instance(const launcher::LauncherContext& context)
{
    return qobject_cast<Form3*>(context.alternativeTools.data());
}

Form3::Form3(launcher::LauncherContext& launcherContext, QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr), context(launcherContext)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls are made under their design names; the dialog's design
    // (":/velmar/Form3.json") gives the window and every control its settings, tab order,
    // first focus, the stacking of the busy display and the buttons' stored settings.
    List1 = launcher::MakeNamed<ToolList>(this, QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepCurrentRowOnTheSelection();
    List1->installEventFilter(this);

    uxButtons_H4 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H4"));
    uxButtons_H1 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H1"));

    List2 = launcher::MakeNamed<QListWidget>(this, QStringLiteral("List2"));

    Label4 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label4"));
    Label3 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label3"));
    Shape2 = launcher::MakeNamed<ShapeWidget>(this, QStringLiteral("Shape2"));
    Shape1 = launcher::MakeNamed<ShapeWidget>(this, QStringLiteral("Shape1"));

    launcher::ApplyWindowDesign(this, QStringLiteral(":/velmar/Form3.json"));
    launcher::MakeDialogOfItsOwner(this);

    sink = std::make_unique<WidgetProgressSink>(Shape1, Label4);

    connect(uxButtons_H4, &uxButtons_H::Click, this, &Form3::uxButtons_H4_Click);
    connect(uxButtons_H1, &uxButtons_H::Click, this, &Form3::uxButtons_H1_Click);
    // No launch may start inside a running transfer, this dialog's or the main window's.
    connect(&context.transfers, &launcher::ToolTransfers::runningChanged, this,
            [this](bool running) { SetButtonsEnabled(!running); });
    SetButtonsEnabled(!context.transfers.running());
}

Form3::~Form3() = default;

void Form3::Form_Load()
{
    using namespace launcher;
    // Nothing is read from a folder that cannot be used: the lists then hold empty entries.
    const bool folderUsable = PrepareDataFolder(context);
    if (!folderUsable)
        platform::showMessage(kNoDataFolderMessage, this);
    const Configuration configuration = folderUsable ? Configuration::Load(context.IniPath()) : Configuration::Empty();
    for (int section = 3; section <= 10; ++section) {
        List1->addItem(configuration.value(QString::number(section), QStringLiteral("nome")));
        List2->addItem(configuration.value(QString::number(section), QStringLiteral("eseguibile")));
        // A row without a tool keeps its place but cannot be chosen, by mouse or keyboard.
        QListWidgetItem* item = List1->item(List1->count() - 1);
        if (item->text().isEmpty())
            item->setFlags(Qt::NoItemFlags);
    }
}

void Form3::KeepCurrentRowOnTheSelection()
{
    // The list draws its current row marked even when it is not selected (the focus makes the
    // first row current), yet only the selection is a choice for "Download". The current row
    // therefore follows the selection, and is none while nothing is selected.
    QItemSelectionModel* model = List1->selectionModel();
    connect(model, &QItemSelectionModel::currentChanged, this, [this, model](const QModelIndex& current) {
        if (current.isValid() && !model->isSelected(current))
            model->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
    connect(model, &QItemSelectionModel::selectionChanged, this, [model] {
        const QModelIndexList selected = model->selectedIndexes();
        const QModelIndex chosen = selected.isEmpty() ? QModelIndex() : selected.first();
        if (model->currentIndex() != chosen)
            model->setCurrentIndex(chosen, QItemSelectionModel::NoUpdate);
    });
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
    if (context.transfers.running())
        return;
    const int row = SelectedRow();
    if (row < 0 || row >= List2->count() || List1->item(row)->text().isEmpty()) {
        platform::showMessage(kChooseToolMessage, this);  // nothing chosen: say what to do
        return;
    }
    const QString exe = List2->item(row)->text();

    // One fetch and start of a tool at a time, in this launcher and any other.
    const ToolLock lock(context.LocalPath(exe));
    if (!lock.held())
        return;
    const LaunchWindow display{this, sink.get(), Label3, Shape1, Shape2, Label4};
    const QPointer<Form3> alive(this);
    ++transfersRunning;
    // The digest and size come from the configuration as it verifies now; one that has expired
    // since the dialog was filled names nothing.
    const Configuration configuration = Configuration::Load(context.IniPath());
    if (configuration.expired()) {
        platform::showMessage(services::kNotAuthenticMessage);
    } else {
        const QString section = QString::number(row + 3);
        FetchAndOpen(context, display, exe, configuration.value(section, QStringLiteral("sha256")),
                     configuration.value(section, QStringLiteral("dimensione")));
    }
    if (!alive)
        return;
    --transfersRunning;
    // Closed during the transfer: unloaded now that nothing of it runs any more.
    if (unloadPending && transfersRunning == 0)
        deleteLater();
}

void Form3::uxButtons_H1_Click() { close(); }

void Form3::keyPressEvent(QKeyEvent* event)
{
    // Escape is "Annulla" (Return or Enter in the list is "Download", in eventFilter). The list
    // keeps its own keys: Up on the first row stays there, and the rows without a tool are skipped.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        uxButtons_H1_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Form3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            uxButtons_H4_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form3::closeEvent(QCloseEvent* event)
{
    // The dialog closes at once; a transfer of it stops and starts nothing. While its handler
    // is still on the stack the dialog is kept, hidden, and unloaded when the handler returns.
    context.transfers.stopTransfersOf(this);
    if (context.alternativeTools == this)
        context.alternativeTools = nullptr;  // the next "Altro" loads a new dialog
    if (transfersRunning > 0) {
        unloadPending = true;
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    QWidget::closeEvent(event);
}

void Form3::SetButtonsEnabled(bool enabled)
{
    uxButtons_H4->setEnabled(enabled);
    uxButtons_H1->setEnabled(enabled);
}
