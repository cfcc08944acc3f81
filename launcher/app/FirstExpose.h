#pragma once
// Work that must wait until a window is on screen: the start-up sequence runs over the main
// window, once the window system has shown it (its first expose), so that starting the
// sequence's threads and requests never delays the window's first appearance.

#include <functional>

class QWidget;

namespace launcher {

// Runs work once, from the event loop, right after window's first expose; after at most a
// second when no expose comes (a window started minimised, a window system that never says).
void RunOnceExposed(QWidget& window, std::function<void()> work);

}  // namespace launcher
