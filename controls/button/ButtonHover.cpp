// Hover tracking. The platform reports the cursor arriving over the control but not leaving
// it, so a hover starts a 50 ms timer on the control's own window; each tick asks which window
// lies under the cursor and ends the hover once it is another one (an overlapping window
// counts as another one even inside the control's rectangle).

#include "controls/button/uxButtons_H_p.h"
#include "controls/button/modUxTimer.h"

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

void uxButtons_HPrivate::StartHover(qint16 button)
{
    if (!cursorOver(q))
        return;
    stateFlags |= StateHoverLook;
    QPointer<uxButtons_H> alive(q);
    bool onButton = true;
    emit q->MouseOnButton(onButton);
    if (!alive)
        return;
    modUxTimer::SetProp(q, QStringLiteral("ux_ClassID"), reinterpret_cast<quintptr>(q));
    modUxTimer::SetProp(q, QStringLiteral("ux_TimerID"), modUxTimer::HoverTimerId);
    modUxTimer::SetTimer(q, modUxTimer::HoverTimerId, modUxTimer::HoverTimerInterval, &modUxTimer::HoverTimerProc);
    isHovering = true;
    delayDrawing = false;
    if (button == 1)
        pressedLook = true;
    DrawButton();
}

void uxButtons_HPrivate::CheckHoverLeave(quintptr timerId)
{
    if (cursorOver(q))
        return;
    modUxTimer::KillTimer(q, timerId);
    stateFlags &= ~StateHoverLook;
    isHovering = false;
    delayDrawing = false;
    QPointer<uxButtons_H> alive(q);
    bool onButton = false;
    emit q->MouseOnButton(onButton);
    if (!alive)
        return;
    pressedLook = false;
    DrawButton();
}
