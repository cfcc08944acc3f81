#pragma once
// Copies the body of an HTTP address into a local file in 4096-byte blocks, showing the
// progress in the caller's sink and letting pending window events run after every block.
// Reports nothing to its caller.

#include <QString>

#include <cstdint>
#include <functional>

namespace services {

// The progress display of the window that starts a transfer: its bar and percentage label.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setBarWidthTwips(int twips) = 0;
    virtual void setPercentCaption(const QString& caption) = 0;
};

// The body length the server announces, or -1 when it cannot be had.
int QueryContentLength(const QString& url);

// How a transfer ended. The destination is replaced only when it is Complete.
enum class TransferResult { Complete, Failed, Cancelled };

struct TransferOptions {
    // A body announced (or delivered) longer than this many bytes fails; -1: no limit of its own.
    int64_t maxBytes = -1;
    // Asked after every event pass; answering true stops the transfer (the destination stays as it was).
    std::function<bool()> cancelled;
};

TransferResult DownloadFile(const QString& url, const QString& destination, ProgressSink& sink,
                            const TransferOptions& options);
void DownloadFile(const QString& url, const QString& destination, ProgressSink& sink);

}  // namespace services
