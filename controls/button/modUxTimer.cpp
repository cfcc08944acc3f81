#include "controls/button/modUxTimer.h"

#include "controls/button/uxButtons_H_p.h"

#include <QDateTime>
#include <QTimer>

namespace modUxTimer {
namespace {

QByteArray propName(const QString& name) { return name.toLatin1(); }

QString timerObjectName(quintptr timerId) { return QStringLiteral("ux_timer_%1").arg(timerId); }

QTimer* findTimer(const QWidget* window, quintptr timerId)
{
    if (!window)
        return nullptr;
    return window->findChild<QTimer*>(timerObjectName(timerId), Qt::FindDirectChildrenOnly);
}

quint32 tickTime() { return static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()); }

}  // namespace

void SetProp(QWidget* window, const QString& name, quintptr value)
{
    if (window)
        window->setProperty(propName(name).constData(), QVariant::fromValue<qulonglong>(value));
}

quintptr GetProp(const QWidget* window, const QString& name)
{
    if (!window)
        return 0;
    const QVariant v = window->property(propName(name).constData());
    return v.isValid() ? static_cast<quintptr>(v.toULongLong()) : 0;
}

bool HasProp(const QWidget* window, const QString& name)
{
    return window && window->property(propName(name).constData()).isValid();
}

void RemoveProp(QWidget* window, const QString& name)
{
    if (window)
        window->setProperty(propName(name).constData(), QVariant());
}

bool SetTimer(QWidget* window, quintptr timerId, int intervalMs, TimerProc callback)
{
    if (!window || !callback)
        return false;
    // A timer object, once made for a window and number, is kept and started again: a hover
    // sets the timer every time the pointer arrives, and a new object each time would cost
    // more than the hover's redraw.
    QTimer* timer = findTimer(window, timerId);
    if (!timer) {
        timer = new QTimer(window);
        timer->setObjectName(timerObjectName(timerId));
        // The callback may kill this very timer; stopping a QTimer inside its own timeout is safe.
        QObject::connect(timer, &QTimer::timeout, window, [window, timer, timerId] {
            const auto proc = reinterpret_cast<TimerProc>(static_cast<quintptr>(timer->property("ux_callback").toULongLong()));
            proc(window, WM_TIMER, timerId, tickTime());
        });
    }
    timer->setProperty("ux_callback", QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(callback)));
    timer->start(intervalMs);  // restarts a running timer, as the platform does
    return true;
}

bool KillTimer(QWidget* window, quintptr timerId)
{
    QTimer* timer = findTimer(window, timerId);
    if (!timer || !timer->isActive())
        return false;
    timer->stop();
    return true;
}

bool TimerRunning(const QWidget* window, quintptr timerId)
{
    const QTimer* timer = findTimer(window, timerId);
    return timer && timer->isActive();
}

bool FireTimer(QWidget* window, quintptr timerId)
{
    QTimer* timer = findTimer(window, timerId);
    if (!timer || !timer->isActive())
        return false;
    const auto callback = reinterpret_cast<TimerProc>(static_cast<quintptr>(timer->property("ux_callback").toULongLong()));
    callback(window, WM_TIMER, timerId, tickTime());
    return true;
}

void HoverTimerProc(QWidget* window, quint32 /*message*/, quintptr /*timerId*/, quint32 /*time*/)
{
    const quintptr address = GetProp(window, QStringLiteral("ux_ClassID"));
    const quintptr timerId = GetProp(window, QStringLiteral("ux_TimerID"));
    // The reference is the button's own window; anything else is not a button we set up.
    auto* button = qobject_cast<uxButtons_H*>(window);
    if (address == 0 || !button || reinterpret_cast<quintptr>(button) != address)
        return;
    uxButtons_HPrivate::get(*button).CheckHoverLeave(timerId);
}

}  // namespace modUxTimer
