/*
 * Turns a top-level widget into a dialog of its parent, with a caption and close box only, and
 * centres it once on the parent's window. A one-shot event filter does the centring at the first
 * Show, and CentreOnOwner then clamps the window into that window's screen. OwnerWindowOf gives a
 * dialog constructor its parent.
 */
#include "dialogs/DialogOwner.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace launcher {
namespace {

// Centres the window on its owner when it is first shown, once its frame is known.
class CentreAtFirstShow final : public QObject {
public:
    explicit CentreAtFirstShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // At Show the frame size is known, so the centre computed from it is the frame's own.
            CentreOnOwner(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            // Removed before deletion so the filter acts on the first Show only; deleteLater
            // because this object is still inside its own eventFilter call.
            deleteLater();
        }
        return false;
    }
};

}  // namespace

QWidget* OwnerWindowOf(QWidget* widget)
{
    if (widget == nullptr || widget->isWindow())
        return nullptr;
    return widget->window();
}

void MakeDialogOfItsOwner(QWidget* window)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    if (window->parentWidget() != nullptr)
        new CentreAtFirstShow(window);
}

void CentreOnOwner(QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner == nullptr)
        return;
    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect free = screen->availableGeometry();
        // Pulls the frame back inside the free area, e.g. free right 1919, width 400, left 1700
        // gives min(1700, 1520) = 1520.
        placed.moveLeft(std::max(free.left(), std::min(placed.left(), free.right() - placed.width() + 1)));
        placed.moveTop(std::max(free.top(), std::min(placed.top(), free.bottom() - placed.height() + 1)));
    }
    window->move(placed.topLeft());  // a window's position is its frame's
}

}  // namespace launcher
