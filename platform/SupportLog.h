#pragma once
// The support log a technician reads when a customer calls: "velmarassist.log" in the data
// folder, one line per event (start and site chosen, request and outcome, message shown,
// download with size and digest result, program started or opened), each with its local time.
// It holds nothing personal beyond what the data folder already holds: addresses of the firm's
// site, file names, texts the launcher shows, never paths of the customer's folders.
// The file stays under kMaxBytes: when a line would pass that, the older half is dropped.
// Lines may come from any thread. Before the folder is known (the sequence's first steps) the
// lines wait in memory, at most kPendingLines of them.

#include <QString>

#include <cstdint>

namespace platform {

inline const QString kSupportLogName = QStringLiteral("velmarassist.log");
inline constexpr int64_t kSupportLogMaxBytes = 256 * 1024;
inline constexpr int kSupportLogPendingLines = 64;

// The folder the log is written to from now on ("" stops writing); the waiting lines go first.
void setSupportLogFolder(const QString& folder);

// Appends one event (a line break in it becomes a blank).
void supportLog(const QString& event);

}  // namespace platform
