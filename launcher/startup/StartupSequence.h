#pragma once
// The start-up sequence, run once over the main window already on screen: choose the site,
// make the data folder ready, fetch the configuration, caption the HELP and SOS buttons from it
// and compare the launcher's version with the one it expects. What it finds goes into the
// context; what it says goes to the window it is given.

#include <QString>

#include <functional>

class QLabel;
class QWidget;
class uxButtons_H;

namespace services {
class ProgressSink;
}

namespace launcher {

struct LauncherContext;

// What the progress area says while the sequence runs.
inline const QString kConnectingText = QStringLiteral("Connessione al sito Velmar\u2026");

// The welcome text that the sequence puts into the window's welcome label.
QString WelcomeText();
// The launcher's own version, "major.minor.revision".
QString OwnVersion();

// The parts of the main window the sequence uses.
struct StartupWindow {
    QWidget* window = nullptr;         // owner of the messages; the busy cursor shows over it
    QLabel* welcome = nullptr;         // hidden welcome text (Label1)
    QLabel* siteLabel = nullptr;       // web-site label: the host of the site in use (Label2)
    QLabel* progressLabel = nullptr;   // progress area (Label3)
    uxButtons_H* help = nullptr;       // HELP, configuration section 1
    uxButtons_H* sos = nullptr;        // SOS, configuration section 2
    uxButtons_H* other = nullptr;      // "Altro"
    services::ProgressSink* sink = nullptr;  // the configuration's transfer progress
};

class StartupSequence {
public:
    // closed answers true once the window has been closed: the sequence then stops.
    StartupSequence(LauncherContext& context, const StartupWindow& window, std::function<bool()> closed);

    // Runs the sequence with the window showing what goes on: its three buttons disabled, its
    // progress area saying kConnectingText and the busy cursor over it until the sequence ends.
    // The sites are asked off the user-interface thread, so the window stays live.
    void Run();

private:
    void RunSteps();

    LauncherContext& context_;
    StartupWindow window_;
    std::function<bool()> closed_;
};

}  // namespace launcher
