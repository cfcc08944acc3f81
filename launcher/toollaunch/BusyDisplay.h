#pragma once
// What a window shows while a tool transfer runs (the busy display), and the hourglass of a
// blocking request. Whether a transfer runs is the run's (launcher/context/ToolTransfers.h).

#include <QPointer>
#include <QWidget>

namespace launcher {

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
