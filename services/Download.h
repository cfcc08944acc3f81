#pragma once
// Copies the body of an HTTP address into a local file in 4096-byte blocks, showing the
// progress in the caller's sink and letting pending window events run after every block.
// Reports nothing to its caller.

#include <QString>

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

void DownloadFile(const QString& url, const QString& destination, ProgressSink& sink);

}  // namespace services
