// Hover tracking. The platform reports the cursor arriving over the control but not leaving
// it, so a hover starts a 50 ms timer on the control's own window; each tick asks which window
// lies under the cursor and ends the hover once it is another one (an overlapping window
// counts as another one even inside the control's rectangle).

#include "controls/button/uxButtons_H.h"

#include "platform/Cursor.h"

#include <QPointer>

using namespace ux;

namespace {

bool cursorOver(const QWidget* window)
{
    platform::CursorService& cursor = platform::cursor();
    return cursor.widgetAt(cursor.position()) == window;
}

}  // namespace

void uxButtons_H::StartHover(qint16 button)
{
    if (!cursorOver(this))
        return;
    stateFlags |= StateHoverLook;
    QPointer<uxButtons_H> alive(this);
    bool onButton = true;
    emit MouseOnButton(onButton);
    if (!alive)
        return;
    modUxTimer::SetProp(this, QStringLiteral("ux_ClassID"), reinterpret_cast<quintptr>(this));
    modUxTimer::SetProp(this, QStringLiteral("ux_TimerID"), modUxTimer::HoverTimerId);
    modUxTimer::SetTimer(this, modUxTimer::HoverTimerId, modUxTimer::HoverTimerInterval, &modUxTimer::HoverTimerProc);
    isHovering = true;
    delayDrawing = false;
    if (button == 1)
        pressedLook = true;
    DrawButton();
}

void uxButtons_H::CheckHoverLeave(quintptr timerId)
{
    if (cursorOver(this))
        return;
    modUxTimer::KillTimer(this, timerId);
    stateFlags &= ~StateHoverLook;
    isHovering = false;
    delayDrawing = false;
    QPointer<uxButtons_H> alive(this);
    bool onButton = false;
    emit MouseOnButton(onButton);
    if (!alive)
        return;
    pressedLook = false;
    DrawButton();
}
