#pragma once
// The alternative-assistance dialog: lists the further tools of configuration sections "3" to
// "10" by name, and fetches and starts the one selected on "Download". It is modeless and
// there is at most one: showing it while it is open brings it to the front as it is. It is a
// dialog of the window that opens it: centred on it, above it, and closed with it.

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class ShapeWidget;
class WidgetProgressSink;
class uxButtons_H;

namespace launcher {
struct LauncherContext;
}

class Form3 : public QWidget {
    Q_OBJECT
public:
    // Loads and shows the dialog over owner (none: a window of its own), or brings the open one
    // to the front with its lists and selection unchanged. Returns the dialog. The dialog reads
    // the data folder and the site from context, which outlives it.
    static Form3* ShowModeless(launcher::LauncherContext& context, QWidget* owner = nullptr);
    // The open dialog of the run, or nullptr.
    static Form3* Instance(const launcher::LauncherContext& context);

    ~Form3() override;

    QListWidget* List1 = nullptr;       // tool names, sections "3" to "10"
    QListWidget* List2 = nullptr;       // hidden: their executables, paired by position
    uxButtons_H* uxButtons_H4 = nullptr;  // "Download"
    uxButtons_H* uxButtons_H1 = nullptr;  // "Annulla"
    QLabel* Label3 = nullptr;           // busy display: "Attendere prego, download in corso..."
    QLabel* Label4 = nullptr;           // busy display: percentage on the bar
    ShapeWidget* Shape2 = nullptr;      // busy display: grey track
    ShapeWidget* Shape1 = nullptr;      // busy display: green progress bar

    WidgetProgressSink& progressSink() { return *sink; }

    // What "Download" says when no tool is chosen.
    static inline const QString kChooseToolMessage = QStringLiteral("Selezionare uno strumento dall'elenco");

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form3(launcher::LauncherContext& context, QWidget* owner);
    void Form_Load();
    void uxButtons_H4_Click();
    void uxButtons_H1_Click();
    void SetButtonsEnabled(bool enabled);
    void KeepCurrentRowOnTheSelection();
    int SelectedRow() const;

    launcher::LauncherContext& context;
    std::unique_ptr<WidgetProgressSink> sink;
    int transfersRunning = 0;    // transfers of this dialog in progress
    bool unloadPending = false;  // closed during a transfer: unloaded once its handler returns
};
