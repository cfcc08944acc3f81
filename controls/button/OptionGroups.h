#pragma once
// The option-button registry kept on a container window: "ux_OptCount" holds the number of
// registered option buttons and "ux_Obj1", "ux_Obj2", ... their addresses in registration
// order. The addresses are non-owning and are used only within one call.

#include <QWidget>

#include <functional>

namespace optiongroups {

enum class Action : int { Unregister = -1, ClearOthers = 0, Register = 1, Query = 2 };

// How the registry reaches the members it finds; the control supplies these.
struct MemberAccess {
    std::function<bool(quintptr member)> value;      // the member's Value
    std::function<void(quintptr member)> clearValue;  // set the member's Value to False through its property
};

// The registered count, 0 when none; -1 when the stored count cannot be represented in
// 16 bits (the registry is then left alone).
int Count(const QWidget* container);
// The address in slot index (1-based), 0 when the slot is absent.
quintptr Slot(const QWidget* container, int index);
QString SlotName(int index);

// Runs one action for the button at address self whose Value is selfValue. Answers True only
// for a query that found a member whose Value is True. A failure ends the action quietly.
// Two departures from a plain registry walk keep the group sound: a button already
// registered is not given a second slot, and unregistering a button that holds no slot
// leaves every other slot in place.
bool Toggle(QWidget* container, quintptr self, bool selfValue, Action action, const MemberAccess& access);

}  // namespace optiongroups
