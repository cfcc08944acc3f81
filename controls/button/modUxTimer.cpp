#include "controls/button/modUxTimer.h"

#include "controls/button/uxButtons_H.h"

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
    delete findTimer(window, timerId);
    auto* timer = new QTimer(window);
    timer->setObjectName(timerObjectName(timerId));
    timer->setProperty("ux_callback", QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(callback)));
    timer->setInterval(intervalMs);
    // The callback may kill this very timer; the widget outlives the call, and deleteLater in
    // KillTimer keeps the QTimer alive until its signal has returned.
    QObject::connect(timer, &QTimer::timeout, window, [window, timerId, callback] {
        callback(window, WM_TIMER, timerId, tickTime());
    });
    timer->start();
    return true;
}

bool KillTimer(QWidget* window, quintptr timerId)
{
    QTimer* timer = findTimer(window, timerId);
    if (!timer)
        return false;
    timer->stop();
    timer->setObjectName(QString());  // gone for every later lookup at once
    timer->deleteLater();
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
    button->CheckHoverLeave(timerId);
}

}  // namespace modUxTimer
