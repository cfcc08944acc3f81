#pragma once
// The launcher's two command-line options, answered on standard output without a window (and
// without a display): --help and --version. Any other argument is left to Qt.

#include <optional>
#include <string>

namespace launcher {

// The text --version prints: the version, the package's version and the build settings.
std::string VersionText();
// The text --help prints.
std::string HelpText();

// When the arguments ask for --help (-h) or --version, prints the answer and returns the exit
// status; otherwise empty, and the launcher starts as usual.
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace launcher
