/*
 * Installs, once per container, an event filter that turns arrow-key presses reaching the
 * container into focus moves along its window's focus chain, skipping widgets that are hidden,
 * disabled, in another window or not Tab-focusable.
 */
#include "controls/button/ArrowNavigation.h"

#include <QApplication>
#include <QKeyEvent>

namespace ux {
namespace {

// Names the filter, a direct child of its container, so that a repeat install finds it and stops.
const QString kObjectName = QStringLiteral("ux_ArrowNavigation");

class ArrowNavigation final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* container = qobject_cast<QWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!container || (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down))
            return false;
        QWidget* window = container->window();
        QWidget* from = QApplication::focusWidget();
        if (!from || from->window() != window)
            from = window->focusWidget();
        if (!from)
            return false;
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        QWidget* next = from;
        // Walks the chain until a candidate appears or the walk returns to its start, leaving the
        // focus unchanged when nothing qualifies.
        do {
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        } while (next != from
                 && !(next->window() == window && next->isVisibleTo(window) && next->isEnabled()
                      && (next->focusPolicy() & Qt::TabFocus)));
        if (next != from)
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The arrow key is consumed even when no other widget takes the focus.
        return true;
    }
};

}  // namespace

void InstallArrowNavigation(QWidget* container)
{
    if (!container || container->findChild<QObject*>(kObjectName, Qt::FindDirectChildrenOnly))
        return;
    auto* navigation = new ArrowNavigation(container);
    navigation->setObjectName(kObjectName);
    container->installEventFilter(navigation);
}

}  // namespace ux
