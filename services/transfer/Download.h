#pragma once
// Copies the body of an HTTP address into a local file in 4096-byte blocks, showing the
// progress in the caller's sink and letting pending window events run after every block and,
// while the server keeps the transfer waiting, at least every few tens of milliseconds. (A pass
// runs queued calls every time and asks the event dispatcher, for input, timers and repaints,
// at most every few milliseconds: a fast transfer does not pay a system call per block.) The
// body must announce the length that the length query announced and is never taken past it;
// the destination is replaced only by a complete body that is already on disk.

#include "services/transfer/TempFiles.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>

namespace platform::http {
class Deadline;
}

namespace services {

// The largest body a transfer takes: lengths are kept as 32-bit numbers.
inline constexpr int64_t kMaxTransferBytes = std::numeric_limits<int>::max();

// The progress display of the window that starts a transfer: its bar and percentage label.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setBarWidthTwips(int twips) = 0;
    virtual void setPercentCaption(const QString& caption) = 0;
};

// The body length the server announces, or -1 when it cannot be had. It blocks: no event runs
// while it waits (a transfer makes its own length query, which lets them run).
int QueryContentLength(const QString& url);

// How a transfer ended. The destination is replaced only when it is Complete.
// LengthMismatch: the server announced another length than TransferOptions::expectedBytes, and
// nothing was written. DiskFull: a failure because the disk (or the user's quota) had no room
// for the body.
enum class TransferResult { Complete, Failed, Cancelled, LengthMismatch, DiskFull };

struct TransferOptions {
    // A body announced longer than this many bytes fails before it is requested; -1: no limit
    // of its own.
    int64_t maxBytes = -1;
    // Asked after every event pass, the passes while waiting included; answering true stops the
    // transfer at once: its connection is closed, its temporary file removed, and the
    // destination stays as it was.
    std::function<bool()> cancelled;
    // Whether the destination must be on disk before the call returns (synced, renamed, the
    // folder synced). A caller that only stages the file and makes its own copy durable later
    // (the signed configuration's pair) turns it off: the file is still complete or absent.
    bool durable = true;
    // The exact length the body must have (a signed "dimensione"); a server that announces any
    // other length fails before anything is written; -1: any length.
    int64_t expectedBytes = -1;
    // A budget of waiting time shared by the transfer's two requests (and by any other transfer
    // given the same one); once it is spent the transfer fails. None: the requests' own limits.
    platform::http::Deadline* deadline = nullptr;
};

// A plain GET for the length, then the body through a cache-bypassing GET into a temporary file
// beside destination, which replaces destination once complete. The three-argument form is the
// same with no options and no result.
TransferResult DownloadFile(const QString& url, const QString& destination, ProgressSink& sink,
                            const TransferOptions& options);
void DownloadFile(const QString& url, const QString& destination, ProgressSink& sink);

// The same transfer, except that the complete body is not moved over destination: it is left in
// staged, a temporary file beside destination that stays open and locked, for the caller to
// check and move into place (StagedFile::renameTo) or drop. staged is empty unless Complete.
TransferResult DownloadToStaging(const QString& url, const QString& destination, ProgressSink& sink,
                                 const TransferOptions& options, StagedFile& staged);

}  // namespace services
