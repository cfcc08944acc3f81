// A simple click until the full input handling replaces it: a left press and release on the
// control, or the space key, raise Click.

#include "controls/button/uxButtons_H.h"

#include <QKeyEvent>
#include <QMouseEvent>

void uxButtons_H::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        stateFlags |= ux::StateButtonDown;
}

void uxButtons_H::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasDown = stateFlags & ux::StateButtonDown;
    stateFlags &= ~ux::StateButtonDown;
    if (wasDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void uxButtons_H::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        emit Click();
    else
        QWidget::keyReleaseEvent(event);
}
