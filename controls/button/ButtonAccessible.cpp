#include "controls/button/ButtonAccessible.h"

#include "controls/button/uxButtons_H_p.h"

#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>

using namespace ux;

uxButtonsAccessible::uxButtonsAccessible(uxButtons_H* button) : QAccessibleWidget(button, QAccessible::Button) {}

uxButtons_H* uxButtonsAccessible::button() const { return static_cast<uxButtons_H*>(object()); }

QAccessible::Role uxButtonsAccessible::role() const
{
    switch (button()->Mode()) {
    case ModeCheck: return QAccessible::CheckBox;
    case ModeOption: return QAccessible::RadioButton;
    default: return QAccessible::Button;
    }
}

QString uxButtonsAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = QAccessibleWidget::text(t);  // an accessible name given by the program wins
        return name.isEmpty() ? SpokenCaption(button()->Caption()) : name;
    }
    if (t == QAccessible::Accelerator && !button()->AccessKeys().isEmpty())
        return QKeySequence::mnemonic(QStringLiteral("&") + button()->AccessKeys()).toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(t);
}

QAccessible::State uxButtonsAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();  // focusable, focused, disabled, invisible
    const uxButtons_H* b = button();
    const quint16 flags = uxButtons_HPrivate::get(*b).stateFlags;
    s.pressed = (flags & StateButtonDown) != 0;
    if (b->Mode() != ModeCommand) {
        s.checkable = true;
        s.checked = b->Value();
    }
    // The default button is the one Enter clicks: the focused command button (its container
    // shows it as default), whether or not it draws the default look.
    if (b->Mode() == ModeCommand && (b->AmbientDisplayAsDefault() || (flags & StateDefaultLook)))
        s.defaultButton = true;
    return s;
}

QStringList uxButtonsAccessible::actionNames() const
{
    QStringList names;
    if (button()->isEnabled())
        names << (button()->Mode() == ModeCommand ? pressAction() : toggleAction());
    return names + QAccessibleWidget::actionNames();
}

void uxButtonsAccessible::doAction(const QString& actionName)
{
    uxButtons_H* b = button();
    if (!b->isEnabled())
        return;
    if (actionName == pressAction() || actionName == toggleAction()) {
        // The click runs once the request has been answered: a handler may open a modal dialog,
        // and running it inside the request would leave the assistive technology waiting
        // without an answer for as long as the dialog is open.
        QMetaObject::invokeMethod(
            b,
            [button = QPointer<uxButtons_H>(b)] {
                if (button && button->isEnabled())
                    uxButtons_HPrivate::get(*button).ClickAsAccessKey();
            },
            Qt::QueuedConnection);
    } else
        QAccessibleWidget::doAction(actionName);
}

QStringList uxButtonsAccessible::keyBindingsForAction(const QString& actionName) const
{
    if ((actionName == pressAction() || actionName == toggleAction()) && !button()->AccessKeys().isEmpty())
        return {text(QAccessible::Accelerator)};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void uxButtons_HPrivate::AnnounceStates(bool checked, bool pressed)
{
    QAccessible::State changed;
    changed.checked = checked;
    changed.pressed = pressed;
    QAccessibleStateChangeEvent event(q, changed);
    ux::Announce(&event);
}

namespace ux {

QString SpokenCaption(const QString& caption)
{
    QString text = caption;
    text.replace(QLatin1String("||"), QLatin1String(" "));
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                spoken += QLatin1Char('&');
            ++i;  // the marker goes; the marked character (or a doubled "&") stays once
            if (i < text.size() && text.at(i) != QLatin1Char('&'))
                spoken += text.at(i);
            continue;
        }
        spoken += text.at(i);
    }
    return spoken;
}

namespace {

AccessibilityAnnouncer announcer = nullptr;

QAccessibleInterface* buttonInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("uxButtons_H"))
        if (auto* button = qobject_cast<uxButtons_H*>(object))
            return new uxButtonsAccessible(button);
    return nullptr;
}

}  // namespace

void InstallButtonAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(buttonInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace ux

namespace ux {

AccessibilityAnnouncer SetAccessibilityAnnouncer(AccessibilityAnnouncer replacement)
{
    const AccessibilityAnnouncer previous = announcer;
    announcer = replacement;
    return previous;
}

void Announce(QAccessibleEvent* event)
{
    if (announcer)
        announcer(event);
    else
        QAccessible::updateAccessibility(event);
}

}  // namespace ux
