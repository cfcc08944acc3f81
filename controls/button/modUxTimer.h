#pragma once
// Window properties and window timers for the button control, in place of the platform's
// SetPropA/GetPropA/RemovePropA and SetTimer/KillTimer, plus the shared hover-timer callback.
//
// A window property is a named, handle-sized number kept on a widget (a Qt dynamic property).
// A window timer is identified by its window and its number; setting a timer that already
// exists restarts it, as the platform does. The timer is a child of the widget, so it can
// never outlive the window it calls back for.

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace modUxTimer {

// Window messages the control sends or receives.
constexpr quint32 WM_KEYDOWN = 0x0100;
constexpr quint32 WM_TIMER = 0x0113;

// The hover timer of every button: identifier 237, every 50 ms, on the button's own window.
constexpr quintptr HoverTimerId = 237;
constexpr int HoverTimerInterval = 50;

using TimerProc = void (*)(QWidget* window, quint32 message, quintptr timerId, quint32 time);

// Window properties. GetProp answers 0 for an absent property.
void SetProp(QWidget* window, const QString& name, quintptr value);
quintptr GetProp(const QWidget* window, const QString& name);
bool HasProp(const QWidget* window, const QString& name);
void RemoveProp(QWidget* window, const QString& name);

// Window timers. SetTimer answers false when there is no window.
bool SetTimer(QWidget* window, quintptr timerId, int intervalMs, TimerProc callback);
bool KillTimer(QWidget* window, quintptr timerId);
bool TimerRunning(const QWidget* window, quintptr timerId);

// Runs the callback of a running timer now, as one tick would (tests use it instead of
// waiting 50 ms). Answers false when no such timer runs.
bool FireTimer(QWidget* window, quintptr timerId);

// The shared callback of every button's hover timer: finds the button through the window
// properties "ux_ClassID" and "ux_TimerID" of the window it runs for and lets it check
// whether the cursor has left. A window without a button reference is left alone.
void HoverTimerProc(QWidget* window, quint32 message, quintptr timerId, quint32 time);

}  // namespace modUxTimer
