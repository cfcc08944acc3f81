// Persistence: a new instance on a design (InitProperties), loading a saved one
// (ReadProperties) and saving (WriteProperties). Loading stores the saved values straight into
// the members, without the setters' checks and couplings, and draws once at the end.

#include "controls/button/uxButtons_H.h"

#include "controls/button/ArrowNavigation.h"
#include "controls/button/WindowHandles.h"

#include <QBuffer>
#include <QScopeGuard>

using namespace ux;

namespace {

StoredPicture toStored(const ux::Picture& picture)
{
    StoredPicture stored;
    if (picture) {
        stored.image = picture->image;
        stored.isIcon = picture->isIcon;
    }
    return stored;
}

ux::Picture fromStored(const StoredPicture& stored)
{
    if (stored.isNull())
        return nullptr;
    return ux::makePicture(stored.image, stored.isIcon);
}

// A key is readable when it is absent (its default applies) or holds a value of a kind that
// converts to the one asked for.
bool readable(const PropertyBag& bag, const QString& key, std::initializer_list<BagKind> kinds)
{
    const BagEntry* entry = bag.find(key);
    if (!entry)
        return true;
    for (BagKind k : kinds)
        if (entry->kind == k)
            return true;
    return false;
}

const std::initializer_list<BagKind> kNumber = {BagKind::Integer, BagKind::Short, BagKind::Boolean, BagKind::Colour};

}  // namespace

void uxButtons_H::RecordContainer()
{
    containerWindow = WindowHandle(parentWidget());
    tag = QString::number(containerWindow);
    InstallArrowNavigation(parentWidget());
}

void uxButtons_H::ContainerChanged()
{
    QWidget* container = parentWidget();
    const qint32 handle = WindowHandle(container);
    if (handle == containerWindow)
        return;
    const bool inGroup = mode == ModeOption;
    if (inGroup)
        OptionToggle(-1);  // out of the old container's group
    // The tag follows when it holds the recorded container, as loading leaves it.
    if (tag == QString::number(containerWindow))
        tag = QString::number(handle);
    containerWindow = handle;
    InstallArrowNavigation(container);
    if (inGroup)
        OptionToggle(1);  // into the new one; a selected button clears the others there
}

void uxButtons_H::InitProperties()
{
    EnsureInputSetUp();
    RecordContainer();
    caption = AmbientDisplayName();
    captionAlign = AlignCenter;
    showFocusRect = true;
    hoverForeColor = kSysButtonText;
    hoverBackColor = kSysButtonFace;
    // A multiple-document frame has no font of its own: the design font stays.
    if (QWidget* container = parentWidget(); container && !container->inherits("QMdiArea"))
        hostFont = container->font();
    containerBackColor = TranslateColor(ambientBackColor);
    backColor = kSysButtonFace;
    UpdateCache(QStringLiteral("BackColor"));
    for (const char* key : {"Caption", "CapAlign", "Focus", "cFHover", "cBHover", "Font"})
        ReportChange(QString::fromLatin1(key));
}

bool uxButtons_H::ReadProperties(const PropertyBag& bag)
{
    EnsureInputSetUp();
    RecordContainer();
    containerBackColor = TranslateColor(ambientBackColor);
    DelayDrawing(true);
    // Values are stored without their setters: tell property watchers, however loading ends.
    const auto notifyWatchers = qScopeGuard([this] { NotifyAllProperties(); });

    // Keys in the order they are read; the first one that cannot be read ends loading.
    if (!readable(bag, "Caption", {BagKind::String}))
        return false;
    caption = bag.ReadString("Caption", QString());
    if (!readable(bag, "CapAlign", kNumber))
        return false;
    captionAlign = bag.ReadInteger("CapAlign", AlignCenter);
    if (!readable(bag, "BackStyle", kNumber))
        return false;
    buttonStyle = bag.ReadInteger("BackStyle", StyleClassic);
    if (!readable(bag, "Shape", kNumber))
        return false;
    buttonShape = bag.ReadInteger("Shape", ShapeRectangle);
    if (!readable(bag, "Gradient", kNumber))
        return false;
    gradientMode = bag.ReadInteger("Gradient", GradientNone);
    if (!readable(bag, "cGradient", kNumber))
        return false;
    gradientColor = static_cast<OleColor>(bag.ReadColour("cGradient", static_cast<quint32>(kSysButtonFace)));
    if (!readable(bag, "cFore", kNumber))
        return false;
    hostForeColor = static_cast<OleColor>(bag.ReadColour("cFore", static_cast<quint32>(kSysButtonText)));
    if (!readable(bag, "Font", {BagKind::Font}))
        return false;
    // A design without a font keeps the font the control has.
    if (const auto font = bag.ReadFont("Font"))
        hostFont = *font;
    if (!readable(bag, "Focus", kNumber))
        return false;
    showFocusRect = bag.ReadBoolean("Focus", true);
    if (!readable(bag, "Mode", kNumber))
        return false;
    mode = bag.ReadInteger("Mode", ModeCommand);
    if (!readable(bag, "Value", kNumber))
        return false;
    value = bag.ReadBoolean("Value", false);
    if (!readable(bag, "CustomClick", kNumber))
        return false;
    customClick = bag.ReadInteger("CustomClick", ClickNormal);
    if (!readable(bag, "Image", {BagKind::Picture}))
        return false;
    picture = fromStored(bag.ReadPicture("Image"));
    if (!readable(bag, "ImgSize", kNumber))
        return false;
    pictureSizePixels = bag.ReadShort("ImgSize", 16);
    if (!readable(bag, "ImgAlign", kNumber))
        return false;
    pictureAlign = bag.ReadInteger("ImgAlign", PictureLeftEdge);
    if (!readable(bag, "cFHover", kNumber))
        return false;
    hoverForeColor = static_cast<OleColor>(bag.ReadColour("cFHover", static_cast<quint32>(kSysButtonText)));
    if (!readable(bag, "Enabled", kNumber))
        return false;
    QWidget::setEnabled(bag.ReadBoolean("Enabled", true));
    if (!readable(bag, "cBack", kNumber))
        return false;
    backColor = static_cast<OleColor>(bag.ReadColour("cBack", static_cast<quint32>(ambientBackColor)));
    if (!readable(bag, "cBHover", kNumber))
        return false;
    hoverBackColor = static_cast<OleColor>(bag.ReadColour("cBHover", static_cast<quint32>(backColor)));
    if (!readable(bag, "LockHover", kNumber))
        return false;
    hoverColorLocks = bag.ReadInteger("LockHover", LockNone);
    if (!readable(bag, "CapStyle", kNumber))
        return false;
    captionStyle = bag.ReadInteger("CapStyle", CaptionFlat);
    if (!readable(bag, "mIcon", {BagKind::Picture}))
        return false;
    setMouseIcon(fromStored(bag.ReadPicture("mIcon")));
    if (!readable(bag, "mPointer", kNumber))
        return false;
    setMousePointer(bag.ReadShort("mPointer", 0));

    // Each of these steps stands on its own.
    UpdateCache(QStringLiteral("Picture"));
    UpdateCache(QStringLiteral("BackColor"));
    setCaption(caption);
    if (mode == ModeOption)
        OptionToggle(1);
    delayDrawing = false;
    HandleResize();
    return true;
}

void uxButtons_H::WriteProperties(PropertyBag& bag) const
{
    bag.WriteString("Caption", caption, QString());
    bag.WriteInteger("CapAlign", captionAlign, AlignCenter);
    bag.WriteInteger("BackStyle", buttonStyle, StyleClassic);
    bag.WriteInteger("Shape", buttonShape, ShapeRectangle);
    bag.WriteFont("Font", hostFont);
    bag.WriteColour("cFore", static_cast<quint32>(hostForeColor), static_cast<quint32>(kSysButtonText));
    bag.WriteColour("cFHover", static_cast<quint32>(hoverForeColor), static_cast<quint32>(kSysButtonText));
    bag.WriteColour("cBHover", static_cast<quint32>(hoverBackColor), static_cast<quint32>(backColor));
    bag.WriteBoolean("Focus", showFocusRect, true);
    bag.WriteInteger("LockHover", hoverColorLocks, LockNone);
    bag.WriteColour("cGradient", static_cast<quint32>(gradientColor), static_cast<quint32>(kSysButtonFace));
    bag.WriteInteger("Gradient", gradientMode, GradientNone);
    bag.WriteInteger("CapStyle", captionStyle, CaptionFlat);
    bag.WriteInteger("Mode", mode, std::nullopt);
    bag.WriteBoolean("Value", value, std::nullopt);
    bag.WriteInteger("CustomClick", customClick, ClickNormal);
    bag.WriteInteger("ImgAlign", pictureAlign, PictureLeftEdge);
    bag.WritePicture("Image", toStored(picture));
    bag.WriteShort("ImgSize", pictureSizePixels, 16);
    bag.WriteBoolean("Enabled", Enabled(), true);
    bag.WriteColour("cBack", static_cast<quint32>(backColor), std::nullopt);
    bag.WriteShort("mPointer", hostMousePointer, 0);
    bag.WritePicture("mIcon", toStored(hostMouseIcon));
    // Everything is saved: nothing has changed since.
    changedKeys.clear();
}
