#pragma once
// The main window: the start-up sequence (Form_Load), the welcome and web-site labels, the
// three tool buttons, the hidden acceptance check box and the busy display, whose bar and
// percentage label are the window's progress sink. It works with the run's context, which the
// application lends it: the sequence fills it in, the launches and the dialogs read it.

#include "launcher/startup/StartupSequence.h"
#include "launcher/toollaunch/WidgetProgressSink.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class ClickLabel;
class ShapeWidget;
class uxButtons_H;

namespace launcher {
struct LauncherContext;
}

class Form1 : public QWidget {
    Q_OBJECT
public:
    // context outlives the window.
    explicit Form1(launcher::LauncherContext& context, QWidget* parent = nullptr);
    ~Form1() override;

    // Runs the start-up sequence (launcher/startup) once, with the window already shown: its
    // buttons disabled, its progress area saying "Connessione al sito Velmar…" and the busy
    // cursor over it until the sequence ends. The sites are asked off the user-interface thread,
    // so the window stays live; closing it ends the sequence.
    void Form_Load();

    // Brings the window to the front and gives it the focus (a second start of the launcher
    // asks for it).
    void BringToFront();

    WidgetProgressSink& progressSink() { return *progressSink_; }
    launcher::LauncherContext& context() const { return context_; }

    // Controls, named as in the window's design. Geometry in pixels (15 twips each).
    QCheckBox* Check1 = nullptr;      // acceptance flag, hidden; checked while the clause is accepted
    uxButtons_H* uxButtons_H4 = nullptr;  // HELP, configuration section 1
    uxButtons_H* uxButtons_H1 = nullptr;  // SOS, configuration section 2
    uxButtons_H* uxButtons_H3 = nullptr;  // "Altro"
    QLabel* Label1 = nullptr;         // hidden welcome text
    ClickLabel* Label2 = nullptr;     // web-site label (host name)
    QLabel* Label3 = nullptr;         // busy display: "Attendere prego, download in corso..."
    ShapeWidget* Shape2 = nullptr;    // busy display: grey track
    ShapeWidget* Shape1 = nullptr;    // busy display: green progress bar
    QLabel* Label4 = nullptr;         // busy display: percentage on the bar

    // Click handlers and the tool launch live in Form1_Launch.cpp.
    void uxButtons_H4_Click();  // HELP: section 1
    void uxButtons_H1_Click();  // SOS: section 2
    void uxButtons_H3_Click();  // "Altro": the alternative tools, once the clause is accepted
    void Label2_Click();        // opens the web site
    // Asks for the acceptance, then starts the tool of the context's tool section: the local copy
    // when it has the configured version, otherwise a fresh copy fetched with progress
    // (launcher/toollaunch).
    void LaunchTool();

protected:
    void closeEvent(QCloseEvent* event) override;  // Form1_Launch.cpp

private:
    void ConnectLaunchHandlers();  // Form1_Launch.cpp

    launcher::LauncherContext& context_;

    bool closed_ = false;  // the window was closed: a running sequence or transfer stops

    std::unique_ptr<WidgetProgressSink> progressSink_;
};
