#pragma once
// Whether a tool transfer of this run is running, and which window each running transfer
// belongs to. A transfer lets window events run between its blocks, so a click could otherwise
// start a second launch inside the first; the windows watch this state and keep their launch
// buttons disabled until the transfer has ended. A window that closes stops its own transfers.

#include <QObject>

#include <vector>

class QWidget;

namespace launcher {

class ToolTransfers final : public QObject {
    Q_OBJECT
public:
    bool running() const { return !running_.empty(); }

    // Stops the transfers running for window. Each window calls it when it closes.
    void stopTransfersOf(const QWidget* window);

signals:
    void runningChanged(bool running);

private:
    friend class ToolTransferScope;
    struct Entry {
        const QWidget* window = nullptr;
        bool stopped = false;
    };
    // Transfers nest (a click handled during one transfer's event pass may start another), so
    // they are kept as a stack.
    std::vector<Entry*> running_;
};

// Marks a transfer of window as running for as long as it lives.
class ToolTransferScope {
public:
    ToolTransferScope(ToolTransfers& transfers, const QWidget* window);
    ~ToolTransferScope();
    ToolTransferScope(const ToolTransferScope&) = delete;
    ToolTransferScope& operator=(const ToolTransferScope&) = delete;

    // True once the window asked its transfers to stop.
    bool stopped() const { return entry_.stopped; }

private:
    ToolTransfers& transfers_;
    ToolTransfers::Entry entry_;
};

}  // namespace launcher
