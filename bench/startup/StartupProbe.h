#pragma once
// Pieces of the start-up benchmark's two programs (the launcher copy and the bare window).

#include <QWidget>

namespace launcher {
struct LauncherContext;
}

namespace startupprobe {

// Takes the run's two site base URLs from the command line (arguments 1 and 2), in place of
// the built-in ones.
void UseSitesFromArguments(int argc, char** argv, launcher::LauncherContext& context);

// Ends the process as soon as the window is first exposed on screen, after printing its size
// ("size W H") on standard output.
void ExitAtFirstExpose(QWidget& window);

}  // namespace startupprobe
