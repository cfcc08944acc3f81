// The control's properties as Qt sees them: notify signals for the persistence keys that
// setters report, and the pictures as pixmaps for forms and property editors.

#include "controls/button/uxButtons_H_p.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

using Notify = void (uxButtons_H::*)();

// Properties whose value may have changed when a key is reported. A setter that changes a
// second value directly, without that value's own report, names it here too: a shape
// centres the caption, a gradient re-derives an unlocked hover back colour.
const QHash<QString, std::vector<Notify>>& notifiersByKey()
{
    static const QHash<QString, std::vector<Notify>> table{
        {QStringLiteral("Caption"), {&uxButtons_H::captionChanged}},
        {QStringLiteral("CapAlign"), {&uxButtons_H::captionAlignChanged}},
        {QStringLiteral("BackStyle"), {&uxButtons_H::buttonStyleChanged}},
        {QStringLiteral("Shape"), {&uxButtons_H::buttonShapeChanged, &uxButtons_H::captionAlignChanged}},
        {QStringLiteral("Font"), {&uxButtons_H::fontChanged, &uxButtons_H::fontStyleChanged}},
        {QStringLiteral("Focus"), {&uxButtons_H::showFocusRectChanged}},
        {QStringLiteral("CapStyle"), {&uxButtons_H::captionStyleChanged}},
        {QStringLiteral("Mode"), {&uxButtons_H::modeChanged}},
        {QStringLiteral("Value"), {&uxButtons_H::valueChanged}},
        {QStringLiteral("CustomClick"), {&uxButtons_H::customClickChanged}},
        {QStringLiteral("ImgAlign"), {&uxButtons_H::pictureAlignChanged}},
        {QStringLiteral("ImgSize"), {&uxButtons_H::pictureSizeChanged}},
        {QStringLiteral("Image"), {&uxButtons_H::pictureChanged}},
        {QStringLiteral("cFore"), {&uxButtons_H::foreColorChanged}},
        {QStringLiteral("cFHover"), {&uxButtons_H::hoverForeColorChanged}},
        {QStringLiteral("cBHover"), {&uxButtons_H::hoverBackColorChanged}},
        {QStringLiteral("LockHover"), {&uxButtons_H::hoverColorLocksChanged}},
        {QStringLiteral("cGradient"), {&uxButtons_H::gradientColorChanged, &uxButtons_H::hoverBackColorChanged}},
        {QStringLiteral("Gradient"), {&uxButtons_H::gradientModeChanged, &uxButtons_H::hoverBackColorChanged}},
        {QStringLiteral("cBack"), {&uxButtons_H::backColorChanged}},
        {QStringLiteral("Enabled"), {&uxButtons_H::enabledChanged}},
        {QStringLiteral("mPointer"), {&uxButtons_H::mousePointerChanged}},
        {QStringLiteral("mIcon"), {&uxButtons_H::mouseIconChanged}},
    };
    return table;
}

}  // namespace

void uxButtons_HPrivate::NotifyPropertiesOf(const QString& key)
{
    const auto& table = notifiersByKey();
    const auto found = table.constFind(key);
    if (found == table.constEnd())
        return;
    for (Notify notify : *found)
        (q->*notify)();
}

void uxButtons_HPrivate::NotifyAllProperties()
{
    // Several keys share a signal; each signal is emitted once.
    std::vector<Notify> done;
    for (const auto& notifiers : notifiersByKey())
        for (Notify notify : notifiers)
            if (std::find(done.begin(), done.end(), notify) == done.end()) {
                done.push_back(notify);
                (q->*notify)();
            }
}

QPixmap uxButtons_H::PicturePixmap() const
{
    return d->picture ? QPixmap::fromImage(d->picture->image) : QPixmap();
}

void uxButtons_H::setPicturePixmap(const QPixmap& pixmap)
{
    setPicture(pixmap.isNull() ? ux::Picture() : ux::makePicture(pixmap.toImage()));
}

QPixmap uxButtons_H::MouseIconPixmap() const
{
    return d->hostMouseIcon ? QPixmap::fromImage(d->hostMouseIcon->image) : QPixmap();
}

void uxButtons_H::setMouseIconPixmap(const QPixmap& pixmap)
{
    setMouseIcon(pixmap.isNull() ? ux::Picture() : ux::makePicture(pixmap.toImage(), /*isIcon=*/true));
}
