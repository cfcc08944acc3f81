#include "controls/button/OptionGroups.h"

#include "controls/button/WindowHandles.h"
#include "controls/button/modUxTimer.h"
#include "controls/button/uxButtons_H_p.h"

#include <QDebug>

namespace optiongroups {
namespace {

const QString kCount = QStringLiteral("ux_OptCount");

struct ToggleError {
    QString description;
};

// The count as a 16-bit signed number; a larger one is an overflow.
int readCount(const QWidget* container)
{
    const quintptr raw = modUxTimer::GetProp(container, kCount);
    if (raw > 32767)
        throw ToggleError{QStringLiteral("Overflow")};
    return static_cast<int>(raw);
}

}  // namespace

QString SlotName(int index) { return QStringLiteral("ux_Obj") + QString::number(index); }

int Count(const QWidget* container)
{
    const quintptr raw = modUxTimer::GetProp(container, kCount);
    return raw > 32767 ? -1 : static_cast<int>(raw);
}

quintptr Slot(const QWidget* container, int index) { return modUxTimer::GetProp(container, SlotName(index)); }

bool Toggle(QWidget* container, quintptr self, bool selfValue, Action action, const MemberAccess& access)
{
    bool result = false;
    try {
        if (!container)
            throw ToggleError{QStringLiteral("no container window")};
        const int count = readCount(container);

        // Clear the others when this button holds the selection.
        if ((action == Action::Register || count > 0) && selfValue) {
            for (int i = 1; i <= count; ++i) {
                const quintptr member = Slot(container, i);
                if (member != 0 && member != self && access.clearValue)
                    access.clearValue(member);
            }
        }

        switch (action) {
        case Action::Unregister: {
            int own = 0;
            for (int i = 1; i <= count; ++i) {
                if (Slot(container, i) == self) {
                    own = i;
                    break;
                }
            }
            if (own == 0)
                break;  // not registered: nothing to take out
            for (int i = own + 1; i <= count; ++i)
                modUxTimer::SetProp(container, SlotName(i - 1), Slot(container, i));
            modUxTimer::RemoveProp(container, SlotName(count));
            if (count == 1)
                modUxTimer::RemoveProp(container, kCount);
            else
                modUxTimer::SetProp(container, kCount, static_cast<quintptr>(count - 1));
            break;
        }
        case Action::Register: {
            for (int i = 1; i <= count; ++i)
                if (Slot(container, i) == self)
                    return false;  // already in the group
            if (count + 1 > 32767)
                throw ToggleError{QStringLiteral("Overflow")};
            modUxTimer::SetProp(container, kCount, static_cast<quintptr>(count + 1));
            modUxTimer::SetProp(container, SlotName(count + 1), self);
            break;
        }
        case Action::Query:
            for (int i = 1; i <= count; ++i) {
                const quintptr member = Slot(container, i);
                if (member != 0 && access.value && access.value(member)) {
                    result = true;
                    break;
                }
            }
            break;
        case Action::ClearOthers:
            break;
        }
    } catch (const ToggleError& error) {
        // Diagnostic only; the caller carries on with what was computed so far.
        qDebug().noquote() << "Err in OptionToggle: " + error.description;
    }
    return result;
}

}  // namespace optiongroups

// ---- the control's side of the registry ----

namespace {

// Slots hold each member's window handle rather than its raw address, so that a slot that
// somehow outlived its button resolves to nothing instead of to freed memory.
uxButtons_H* memberOf(quintptr slot)
{
    return qobject_cast<uxButtons_H*>(ux::WidgetFromHandle(static_cast<qint32>(slot)));
}

}  // namespace

bool uxButtons_HPrivate::OptionToggle(optiongroups::Action act)
{
    QWidget* container = ux::WidgetFromHandle(containerWindow);
    // A button outside any container has no group yet; it joins one when it is placed.
    if (!container)
        return false;
    const quintptr self = static_cast<quintptr>(static_cast<quint32>(q->hwnd()));
    optiongroups::MemberAccess access;
    access.value = [](quintptr slot) {
        const uxButtons_H* member = memberOf(slot);
        return member != nullptr && member->Value();
    };
    access.clearValue = [](quintptr slot) {
        if (uxButtons_H* member = memberOf(slot))
            member->setValue(false);
    };
    const bool result = optiongroups::Toggle(container, self, value, act, access);
    if (act == optiongroups::Action::Register && container) {
        optionSlot.container = containerWindow;
        optionSlot.self = self;
    } else if (act == optiongroups::Action::Unregister) {
        optionSlot.container = 0;
        optionSlot.self = 0;
    }
    return result;
}

uxButtons_HPrivate::OptionSlot::~OptionSlot()
{
    if (container == 0)
        return;
    // The instance is ending: take its slot out without touching the other members. A container
    // that is itself being destroyed takes its registry with it: nothing to take out.
    if (QWidget* window = ux::WidgetFromHandle(container))
        optiongroups::Toggle(window, self, false, optiongroups::Action::Unregister, {});
}
