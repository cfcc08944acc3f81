/*
 * Shows a window's busy display around a tool transfer: the constructor shows the label, sets the
 * application-wide wait cursor, then shows track, bar and percentage; the destructor restores the
 * cursor before hiding them.
 */
#include "launcher/toollaunch/BusyDisplay.h"

#include <QApplication>

namespace launcher {

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

namespace {
// A QPointer turns null once its widget is deleted, so a control gone with its window is skipped.
void setShown(const QPointer<QWidget>& widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}
}  // namespace

BusyDisplay::BusyDisplay(QWidget* label3_, QWidget* shape1_, QWidget* shape2_, QWidget* label4_)
    : label3(label3_), shape1(shape1_), shape2(shape2_), label4(label4_)
{
    setShown(label3, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setShown(shape1, true);
    setShown(shape2, true);
    setShown(label4, true);
}

BusyDisplay::~BusyDisplay()
{
    // Override cursors stack, so this pops exactly the one the constructor pushed.
    QApplication::restoreOverrideCursor();
    setShown(shape1, false);
    setShown(shape2, false);
    setShown(label3, false);
    setShown(label4, false);
}

}  // namespace launcher
