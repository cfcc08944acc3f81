#include "launcher/app/FirstExpose.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace launcher {
namespace {

constexpr int kLongestWaitMs = 1000;

// Watches the window's native window for its first expose, and runs the work once, queued, so
// that the expose's own painting completes first.
class ExposeWatch final : public QObject {
public:
    ExposeWatch(QWidget& window, std::function<void()> work) : QObject(&window), work_(std::move(work))
    {
        window.winId();  // makes the native window, whose expose is watched
        if (QWindow* handle = window.windowHandle())
            handle->installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, &ExposeWatch::runOnce);
        if (window.windowHandle() != nullptr && window.windowHandle()->isExposed())
            runOnce();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            runOnce();
        return false;
    }

private:
    void runOnce()
    {
        if (!work_)
            return;
        // Queued: it starts after the event that exposed the window, from the event loop.
        QMetaObject::invokeMethod(parent(), std::move(work_), Qt::QueuedConnection);
        work_ = nullptr;
        deleteLater();
    }

    std::function<void()> work_;
};

}  // namespace

void RunOnceExposed(QWidget& window, std::function<void()> work)
{
    new ExposeWatch(window, std::move(work));
}

}  // namespace launcher
