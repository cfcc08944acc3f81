#include "StartupProbe.h"

#include <QEvent>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace startupprobe {
namespace {

class ExposeWatch final : public QObject {
public:
    explicit ExposeWatch(QWidget& window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            std::printf("size %d %d\n", window_.width(), window_.height());
            std::fflush(stdout);
            std::_Exit(0);  // the moment measured; what follows is not start-up
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void ExitAtFirstExpose(QWidget& window)
{
    window.winId();  // makes the native window, so that its expose can be watched
    QWindow* handle = window.windowHandle();
    if (handle == nullptr)
        return;
    if (handle->isExposed()) {
        std::printf("size %d %d\n", window.width(), window.height());
        std::fflush(stdout);
        std::_Exit(0);
    }
    handle->installEventFilter(new ExposeWatch(window));
}

}  // namespace startupprobe
