#pragma once
// The tool's voice: every line starts with "velmar-publish <command>:", errors and warnings go to
// standard error, results to standard output.

#include <QString>

namespace publish {

class Output {
public:
    explicit Output(QString command) : command_(std::move(command)) {}

    // One-line error; returns the exit status for a failed command, so that callers can write
    // "return out.error(...)".
    int error(const QString& text) const;
    void warning(const QString& text) const;
    void info(const QString& text) const;
    // A line without the prefix on standard output (a key to be captured by a script).
    void raw(const QString& text) const;

private:
    QString command_;
};

inline constexpr int kExitFailure = 1;  // bad input, or a site that does not verify
inline constexpr int kExitUsage = 2;    // unknown command or option, missing argument

}  // namespace publish
