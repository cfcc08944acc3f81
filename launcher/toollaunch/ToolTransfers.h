#pragma once
// Whether a tool transfer is running, the busy display that shows while it does, and the
// hourglass of a blocking request.
// A transfer lets window events run between its blocks, so a click could otherwise start a
// second launch inside the first; the windows watch this state and keep their launch buttons
// disabled until the transfer has ended.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace launcher {

class ToolTransfers final : public QObject {
    Q_OBJECT
public:
    static ToolTransfers& instance();
    bool running() const { return depth > 0; }

signals:
    void runningChanged(bool running);

private:
    friend class ToolTransferScope;
    int depth = 0;
};

// Marks a transfer as running for as long as it lives.
class ToolTransferScope {
public:
    ToolTransferScope();
    ~ToolTransferScope();
    ToolTransferScope(const ToolTransferScope&) = delete;
    ToolTransferScope& operator=(const ToolTransferScope&) = delete;
};

// The hourglass for the whole application while a request blocks the window, for as long as
// the object lives.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// A window's busy display, shown for as long as the object lives: the label, the hourglass for
// the whole application, the track and bar, then the percentage; hidden in the order hourglass
// off, bar and track, label, percentage. A control that has gone with its window is skipped.
class BusyDisplay {
public:
    BusyDisplay(QWidget* label3, QWidget* shape1, QWidget* shape2, QWidget* label4);
    ~BusyDisplay();
    BusyDisplay(const BusyDisplay&) = delete;
    BusyDisplay& operator=(const BusyDisplay&) = delete;

private:
    QPointer<QWidget> label3, shape1, shape2, label4;
};

}  // namespace launcher
