#pragma once
// The button as assistive technology sees it, as Qt's own buttons are seen: a push button,
// check box or radio button by Mode, named by its caption, with its focus, pressed, checked and
// unavailable states, and a default action that clicks it as its access key does. The action
// answers at once; the click follows from the event loop.

#include <QAccessibleWidget>

class QAccessibleEvent;
class uxButtons_H;

class uxButtonsAccessible : public QAccessibleWidget {
public:
    explicit uxButtonsAccessible(uxButtons_H* button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    uxButtons_H* button() const;
};

namespace ux {

// The caption as it is read out: the "&" that marks the access key dropped ("&&" is one "&"),
// and each "||" line break read as a space.
QString SpokenCaption(const QString& caption);

// Makes Qt build uxButtonsAccessible for every button; done once per program.
void InstallButtonAccessibility();

// Where the buttons' announcements of their changes go: QAccessible::updateAccessibility unless
// replaced. Qt passes them on only while assistive technology is attached, so tests (on a
// platform without any) record them here. nullptr restores Qt's; returns the one replaced.
using AccessibilityAnnouncer = void (*)(QAccessibleEvent* event);
AccessibilityAnnouncer SetAccessibilityAnnouncer(AccessibilityAnnouncer announcer);
void Announce(QAccessibleEvent* event);

}  // namespace ux
