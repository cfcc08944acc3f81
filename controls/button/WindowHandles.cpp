#include "controls/button/WindowHandles.h"

#include <QHash>
#include <QPointer>

namespace ux {

namespace {

struct HandleTable {
    QHash<qint32, QPointer<QWidget>> widgets;
    QHash<const QWidget*, qint32> numbers;
    qint32 next = 0x100;
};

HandleTable& table()
{
    static HandleTable instance;
    return instance;
}

}  // namespace

qint32 WindowHandle(QWidget* widget)
{
    if (widget == nullptr)
        return 0;
    HandleTable& t = table();
    const auto found = t.numbers.constFind(widget);
    // A number whose widget ended may be met again at the same address: check it still matches.
    if (found != t.numbers.constEnd() && t.widgets.value(*found) == widget)
        return *found;
    const qint32 number = t.next;
    t.next += 4;
    t.numbers.insert(widget, number);
    t.widgets.insert(number, QPointer<QWidget>(widget));
    // Forget the widget when it ends, so the table does not grow with every window made.
    QObject::connect(widget, &QObject::destroyed, [widget, number] {
        HandleTable& table_ = table();
        table_.widgets.remove(number);
        const auto it = table_.numbers.constFind(widget);
        if (it != table_.numbers.constEnd() && *it == number)
            table_.numbers.erase(it);
    });
    return number;
}

QWidget* WidgetFromHandle(qint32 handle)
{
    return table().widgets.value(handle).data();
}

}  // namespace ux
