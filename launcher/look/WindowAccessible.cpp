/*
 * Installs an accessibility factory that gives the launcher's window classes, the background
 * picture, progress bars and design-hidden buttons their own interfaces, and lets other code mark
 * widgets through three dynamic properties. The Set functions only write those properties.
 * windowInterface reads them whenever Qt asks for an interface, and exposed filters each window's
 * children by them. A window's child list is rebuilt from its current QObject children on every
 * query, so showing, hiding or marking a control shows on the next query.
 */
#include "launcher/look/WindowAccessible.h"

#include "launcher/look/BackgroundPicture.h"
#include "launcher/look/ShapeWidget.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLabel>
#include <QVariant>

namespace launcher {
namespace {

// Dynamic property names, written by the Set functions below and read by exposed, windowInterface
// and the interfaces.
const char kIgnored[] = "velmarAccessibilityIgnored";
const char kHiddenByDesign[] = "velmarHiddenByDesign";
const char kProgress[] = "velmarProgressPercent";

// Top-level windows, hidden widgets and ignored ones never appear among a window's accessible
// children, and a ShapeWidget appears only once SetProgressValue has given it a value.
bool exposed(const QWidget* child)
{
    if (child->isWindow() || child->isHidden() || child->property(kIgnored).toBool())
        return false;
    // A bare shape is decoration; only a progress bar is read out.
    if (qobject_cast<const ShapeWidget*>(child) && !child->property(kProgress).isValid())
        return false;
    return true;
}

// A top-level window: its role, its caption as name, and its shown controls as children.
class WindowAccessible : public QAccessibleWidget {
public:
    // The role is Window or Dialog, as windowInterface chooses it from the class name.
    WindowAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle().trimmed();
        return QAccessibleWidget::text(t);
    }
    // Counting, indexing and hit-testing all go through children(), so they share one order: the
    // window's QObject child order filtered by exposed.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = children();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A child that is not a widget, or is filtered out, is not in the list, so indexOf gives
        // -1.
        return child ? int(children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The front-most shown control under the point: later children lie in front.
        const QList<QWidget*> shown = children();
        for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(*it);
            // childAt receives screen coordinates, and rect() is in screen coordinates as well.
            if (iface && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

private:
    QList<QWidget*> children() const
    {
        QList<QWidget*> shown;
        // Only direct children are listed; a control nested in another widget is left to that
        // widget's own interface.
        for (QObject* object : widget()->children())
            if (auto* child = qobject_cast<QWidget*>(object); child && exposed(child))
                shown << child;
        return shown;
    }
};

// A drawn picture: an image named and described by its text.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(BackgroundPicture* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Description)
            return static_cast<BackgroundPicture*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The busy display's bar.
class ProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    // Handing out the value interface lets assistive technology read the percentage, the range and
    // the step below.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // Named by the busy label beside it ("Attendere prego, download in corso...").
            if (const QWidget* window = widget()->parentWidget())
                if (const auto* label = window->findChild<QLabel*>(QStringLiteral("Label3"), Qt::FindDirectChildrenOnly))
                    return label->text();
        }
        if (t == QAccessible::Value)
            return currentValue().toString() + QLatin1Char('%');
        return QAccessibleWidget::text(t);
    }
    // A bar without the property reads 0, since an invalid QVariant converts to 0.
    QVariant currentValue() const override { return widget()->property(kProgress).toInt(); }
    void setCurrentValue(const QVariant&) override {}  // shown, never set by the user
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// A control the design keeps hidden: no action while it is hidden.
class HiddenByDesignAccessible : public QAccessibleWidget {
public:
    explicit HiddenByDesignAccessible(QWidget* control)
        : QAccessibleWidget(control, qobject_cast<QCheckBox*>(control) ? QAccessible::CheckBox : QAccessible::Button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            if (auto* button = qobject_cast<QAbstractButton*>(widget()))
                return button->text();
        return QAccessibleWidget::text(t);
    }
    // With no action names and a doAction that does nothing, assistive technology cannot press or
    // toggle the control.
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
};

QAccessibleInterface* windowInterface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Form1 gets the Window role and Form2 and Form3 get the Dialog role; any other class falls
    // through to the checks below.
    if (className == QLatin1String("Form1"))
        return new WindowAccessible(widget, QAccessible::Window);
    if (className == QLatin1String("Form2") || className == QLatin1String("Form3"))
        return new WindowAccessible(widget, QAccessible::Dialog);
    if (className == QLatin1String("BackgroundPicture"))
        return new PictureAccessible(static_cast<BackgroundPicture*>(widget));
    // A ShapeWidget becomes a progress bar only after SetProgressValue has set its property; a
    // bare shape keeps Qt's usual interface and is filtered out by exposed.
    if (className == QLatin1String("ShapeWidget") && widget->property(kProgress).isValid())
        return new ProgressAccessible(widget);
    // Asked for the control's own class first, before Qt's interface for that class is made.
    if (className == QLatin1String(object->metaObject()->className()) && widget->property(kHiddenByDesign).toBool()
        && qobject_cast<QAbstractButton*>(widget))
        return new HiddenByDesignAccessible(widget);
    // Null lets Qt fall back to its other factories and its built-in interfaces.
    return nullptr;
}

}  // namespace

void InstallWindowAccessibility()
{
    // The static local's initializer runs once, and C++ makes that thread-safe, so repeated calls
    // install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    (void)installed;
}

void SetAccessibilityIgnored(QWidget* widget)
{
    // A null widget is ignored.
    if (widget)
        widget->setProperty(kIgnored, true);
}

void SetHiddenByDesign(QWidget* widget)
{
    if (widget)
        widget->setProperty(kHiddenByDesign, true);
}

void SetProgressValue(QWidget* bar, int percent)
{
    if (!bar)
        return;
    const QVariant before = bar->property(kProgress);
    // An unchanged value returns early: setting 40 twice stores and announces it once.
    if (before.isValid() && before.toInt() == percent)
        return;
    bar->setProperty(kProgress, percent);
    // The first call only marks the widget as a progress bar, with no earlier value to change
    // from, so nothing is announced; after that, going from 40 to 41 sends a value-change event
    // carrying 41.
    if (before.isValid()) {
        QAccessibleValueChangeEvent changed(bar, percent);
        QAccessible::updateAccessibility(&changed);
    }
}

}  // namespace launcher
