#include "controls/button/OptionGroups.h"

#include "controls/button/modUxTimer.h"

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
