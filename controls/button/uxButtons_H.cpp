// State, host pieces and the 25 properties of the button control. Every setter follows one
// pattern: validate, store, then run the painting steps it needs in the order reshape,
// relayout, recache, redraw, and report its persistence key to the container.

#include "controls/button/uxButtons_H.h"
#include "controls/button/OptionGroups.h"

#include "controls/button/ArrowNavigation.h"
#include "controls/button/ButtonAccessible.h"
#include "controls/button/WindowHandles.h"
#include "platform/Messages.h"
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>

using namespace ux;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool inRange(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

uxButtons_H::uxButtons_H(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel inside the window's shape is the face's: nothing needs erasing first, also
    // when the control is painted as a window of its own.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The control's own design: 89 x 33 pixels and Times New Roman 9 points, regular. A new
    // instance on a window takes the window's font (InitProperties); a design without a font
    // keeps this one.
    resize(89, 33);
    hostFont = QFont(QStringLiteral("Times New Roman"));
    hostFont.setPointSizeF(9);
    hostFont.setWeight(QFont::Normal);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenPixels = screen->size();
    else
        screenPixels = QSize(1024, 768);
    if (parent != nullptr) {
        containerWindow = ux::WindowHandle(parent);
        ux::InstallArrowNavigation(parent);
    }
    InstallButtonAccessibility();
    containerBackColor = TranslateColor(ambientBackColor);
    shapeRightEdge = InnerWidth();
    UpdateCache(QStringLiteral("BackColor"));
}

uxButtons_H::~uxButtons_H() = default;

// ---- host pieces ----

QString uxButtons_H::AmbientDisplayName() const
{
    return ambientDisplayName.isEmpty() ? objectName() : ambientDisplayName;
}

void uxButtons_H::ReportChange(const QString& key)
{
    changedKeys.insert(key);
    emit propertyChanged(key);
    NotifyPropertiesOf(key);
}

void uxButtons_H::ShowDesignMessage(const QString& text, const QString& title)
{
    if (ambientUserMode)
        return;
    platform::messages().show(platform::Message{text, title.isEmpty() ? platform::kProgramTitle : title,
                                                platform::MessageIcon::Information});
}

bool uxButtons_H::PressedLook() const
{
    return (stateFlags & StateButtonDown) && (stateFlags & StateHoverLook);
}

qint32 uxButtons_H::hDC() const
{
    // The surface stands in for the device context; its number is derived from its address.
    return surfaceDC ? static_cast<qint32>(reinterpret_cast<quintptr>(surfaceDC.get()) & 0x7FFFFFFF) : 0;
}

qint32 uxButtons_H::hwnd() const
{
    return ux::WindowHandle(const_cast<uxButtons_H*>(this));
}

void uxButtons_H::Refresh()
{
    delayDrawing = false;
    DrawButton();
}

void uxButtons_H::setCancel(bool cancel)
{
    if (cancel == cancelButton)
        return;
    cancelButton = cancel;
    if (cancelShortcut != 0) {
        releaseShortcut(cancelShortcut);
        cancelShortcut = 0;
    }
    if (!cancel)
        return;
    // One cancel button per window.
    for (uxButtons_H* other : window()->findChildren<uxButtons_H*>())
        if (other != this)
            other->setCancel(false);
    cancelShortcut = grabShortcut(QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
}

void uxButtons_H::DelayDrawing(bool delay)
{
    delayDrawing = delay;
    if (!delay)
        Refresh();
}

// ---- properties ----

void uxButtons_H::setButtonStyle(int style)
{
    if (!inRange(style, StyleClassic, StyleRoundedBlack) || style == buttonStyle)
        return;
    const int old = buttonStyle;
    buttonStyle = style;
    if (((old == StyleFlat || style == StyleFlat) && buttonShape < ShapeCustom) || buttonShape < ShapeOvalShaded)
        BuildShape();
    Relayout();
    UpdateCache(QStringLiteral("BackColor"));
    DrawButton();
    ReportChange(QStringLiteral("BackStyle"));
}

void uxButtons_H::setMode(int newMode)
{
    if (!inRange(newMode, ModeCommand, ModeOption) || newMode == mode)
        return;
    if (mode == ModeOption && newMode < ModeOption)
        OptionToggle(optiongroups::Action::Unregister);
    else if (mode < ModeOption && newMode == ModeOption)
        OptionToggle(optiongroups::Action::Register);
    if (newMode == ModeCommand && mode > ModeCommand)
        setValue(false);
    mode = newMode;
    DrawButton();
    ReportChange(QStringLiteral("Mode"));
}

void uxButtons_H::setCaption(const QString& text)
{
    if (text == caption)
        return;
    ApplyCaption(text);
}

void uxButtons_H::ApplyCaption(const QString& text)
{
    const qsizetype amp = text.lastIndexOf(QLatin1Char('&'));
    if (amp >= 0)
        accessKeys = amp + 1 < text.size() ? text.mid(amp + 1, 1) : QString();
    caption = text;
    Relayout();
    DrawButton();
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    ux::Announce(&nameChanged);
    ReportChange(QStringLiteral("Caption"));
}

void uxButtons_H::setCaptionAlign(int align)
{
    if (!inRange(align, AlignLeft, AlignCenter) || align == captionAlign)
        return;
    if (align == AlignCenter || pictureAlign <= PictureRightOfCaption || pictureWidth + pictureHeight == 0) {
        captionAlign = align;
        Relayout();
        DrawButton();
        ReportChange(QStringLiteral("CapAlign"));
    } else {
        ShowDesignMessage(QStringLiteral("When button images are aligned top/bottom center, ") + kCrLf +
                          QStringLiteral("button captions can only be center aligned"));
    }
}

void uxButtons_H::setCaptionStyle(int style)
{
    if (!inRange(style, CaptionFlat, CaptionRaised) || style == captionStyle)
        return;
    captionStyle = style;
    ReportChange(QStringLiteral("CapStyle"));
    if (!caption.isEmpty()) {
        Relayout();
        DrawButton();
    }
}

void uxButtons_H::setCustomClick(int click)
{
    if (!inRange(click, ClickNormal, ClickLeft) || click == customClick)
        return;
    if (buttonShape < ShapeCustom && click > ClickNormal)
        ShowDesignMessage(QStringLiteral("This property has no effect unless the Button Shape is a custom shape."));
    customClick = click;
    ReportChange(QStringLiteral("CustomClick"));
}

void uxButtons_H::setButtonShape(int shape)
{
    if (!inRange(shape, ShapeRectangle, ShapeCustomShaded))
        return;
    if (shape >= ShapeCustom) {
        if (pictureWidth + pictureHeight == 0 || pictureIsIcon == 1) {
            ShowDesignMessage(QStringLiteral("The Picture Property must be assigned first and must be a bitmap or JPEG."));
            return;
        }
        if (PictureSize() != SizeFit) {
            delayDrawing = true;
            setPictureSize(SizeFit);
            delayDrawing = false;
        }
    }
    buttonShape = shape;
    captionAlign = AlignCenter;
    HandleResize();
    DelayDrawing(false);
    ReportChange(QStringLiteral("Shape"));
}

void uxButtons_H::setPicture(ux::Picture newPicture)
{
    picture = std::move(newPicture);
    if (pictureSizePixels == 0)
        pictureSizePixels = 16;
    UpdateCache(QStringLiteral("Picture"));
    if (buttonShape < ShapeCustom) {
        Relayout(true);
        DrawButton();
    } else {
        if (!picture) {
            setButtonShape(ShapeRectangle);
        } else if (picture->isIcon) {
            setButtonShape(ShapeRectangle);
            ShowDesignMessage(QStringLiteral("Icons cannot be used for custom buttons. Only use bitmaps or JPEGs.") +
                              kCrLf + QStringLiteral("Button was changed to Rectangular shaped."));
        }
        HandleResize();
    }
    ReportChange(QStringLiteral("Image"));
}

void uxButtons_H::setPictureAlign(int align)
{
    if (!inRange(align, PictureLeftEdge, PictureBottomCenter))
        return;
    pictureAlign = align;
    if (align == PictureTopCenter || align == PictureBottomCenter)
        setCaptionAlign(AlignCenter);
    Relayout();
    DrawButton();
    ReportChange(QStringLiteral("ImgAlign"));
}

void uxButtons_H::setEnabled(bool enabled)
{
    // The host's own Enabled, not the one inherited from a disabled parent.
    if (enabled == Enabled())
        return;
    settingEnabled = true;
    QWidget::setEnabled(enabled);
    settingEnabled = false;
    // The highlight frame trims its corners only while enabled, whatever the mode.
    if (buttonStyle == StyleHighlightFrame && buttonShape <= ShapeSlantBoth) {
        DelayDrawing(true);
        BuildShape();
        Relayout();
        DelayDrawing(false);
    } else {
        DrawButton();
    }
    ReportChange(QStringLiteral("Enabled"));
}

void uxButtons_H::setShowFocusRect(bool show)
{
    showFocusRect = show;
    if (stateFlags & StateDefaultLook) {
        if (ambientUserMode) {
            stateFlags &= ~StateDefaultLook;
            DrawButton();
        } else {
            ShowDesignMessage(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, ") +
                              kCrLf + QStringLiteral("but will not appear when the form is running."));
        }
    } else {
        DrawButton();
    }
    ReportChange(QStringLiteral("Focus"));
}

void uxButtons_H::setValue(bool newValue)
{
    if (newValue && mode == ModeCommand) {
        ShowDesignMessage(QStringLiteral("This property is not applicable for command button modes."));
        return;
    }
    const bool changed = value != newValue;
    value = newValue;
    if (newValue && mode == ModeOption)
        OptionToggle(optiongroups::Action::ClearOthers);
    DrawButton();
    if (changed)
        AnnounceStates(true, false);
    ReportChange(QStringLiteral("Value"));
}

int uxButtons_H::PictureSize()
{
    if (pictureSizePixels == 0)
        pictureSizePixels = 16;
    return pictureSizePixels / 8 - 2;
}

void uxButtons_H::setPictureSize(int size)
{
    if (!inRange(size, Size16, SizeFit))
        return;
    if (buttonShape >= ShapeCustom) {
        ShowDesignMessage(QStringLiteral("The picture size cannot be changed for Shaped buttons"));
        return;
    }
    const qint16 pixels = static_cast<qint16>((size + 2) * 8);
    if (pixels == pictureSizePixels)
        return;
    pictureSizePixels = pixels;
    Relayout(true);
    DrawButton();
    ReportChange(QStringLiteral("ImgSize"));
}

bool uxButtons_H::setMousePointer(int pointer)
{
    if (pointer < -32768 || pointer > 32767)
        return false;
    hostMousePointer = static_cast<qint16>(pointer);
    ApplyMousePointer();
    ReportChange(QStringLiteral("mPointer"));
    return true;
}

void uxButtons_H::ApplyMousePointer()
{
    // The platform's pointer numbers mapped onto Qt's cursors; 99 shows the custom icon.
    switch (hostMousePointer) {
    case 1: setCursor(Qt::ArrowCursor); break;
    case 2: setCursor(Qt::CrossCursor); break;
    case 3: setCursor(Qt::IBeamCursor); break;
    case 4: setCursor(Qt::DragMoveCursor); break;  // the icon pointer: a small square, as when dragging
    case 5: setCursor(Qt::SizeAllCursor); break;   // the size pointer: four arrows
    case 6: setCursor(Qt::SizeBDiagCursor); break;
    case 7: setCursor(Qt::SizeVerCursor); break;
    case 8: setCursor(Qt::SizeFDiagCursor); break;
    case 9: setCursor(Qt::SizeHorCursor); break;
    case 10: setCursor(Qt::UpArrowCursor); break;
    case 11: setCursor(Qt::WaitCursor); break;
    case 12: setCursor(Qt::ForbiddenCursor); break;
    case 13: setCursor(Qt::BusyCursor); break;
    case 14: setCursor(Qt::WhatsThisCursor); break;
    case 15: setCursor(Qt::SizeAllCursor); break;
    case 99:
        if (hostMouseIcon && !hostMouseIcon->image.isNull())
            setCursor(QCursor(QPixmap::fromImage(hostMouseIcon->image)));
        else
            unsetCursor();
        break;
    default: unsetCursor(); break;
    }
}

void uxButtons_H::setMouseIcon(ux::Picture icon)
{
    // The host takes only icons and cursors.
    if (icon && !icon->isIcon) {
        ShowDesignMessage(QStringLiteral("Invalid property value"), QStringLiteral("Select .ico Or .cur Files Only"));
        return;
    }
    hostMouseIcon = std::move(icon);
    if (hostMouseIcon) {
        setMousePointer(99);
        ReportChange(QStringLiteral("mIcon"));
    } else {
        // The cursor follows the pointer in force: with 99 and no icon, the default one.
        ApplyMousePointer();
        emit mouseIconChanged();
    }
}

void uxButtons_H::setFont(const QFont& font)
{
    if (font == hostFont)
        return;
    hostFont = font;
    UpdateCache(QStringLiteral("Font"));
    Relayout();
    DrawButton();
    ReportChange(QStringLiteral("Font"));
}

int uxButtons_H::FontStyle() const
{
    return (hostFont.bold() ? FontBold : 0) + (hostFont.italic() ? FontItalic : 0) +
           (hostFont.underline() ? FontUnderline : 0);
}

void uxButtons_H::setFontStyle(int style)
{
    hostFont.setBold((style & FontBold) != 0);
    hostFont.setItalic((style & FontItalic) != 0);
    hostFont.setUnderline((style & FontUnderline) != 0);
    UpdateCache(QStringLiteral("Font"));
    Relayout();
    ReportChange(QStringLiteral("Font"));
    DrawButton();
}

void uxButtons_H::setForeColor(ux::OleColor colour)
{
    if (colour == hostForeColor)
        return;
    hostForeColor = colour;
    if (hoverColorLocks == LockNone || hoverColorLocks == LockHoverBack)
        setHoverForeColor(colour);
    // Drawn at once unless a batch is open: the setter does not end its caller's DelayDrawing.
    DrawButton();
    ReportChange(QStringLiteral("cFore"));
}

void uxButtons_H::setBackColor(ux::OleColor colour)
{
    backColor = colour;
    if (hoverColorLocks == LockNone || hoverColorLocks == LockHoverFore)
        setHoverBackColor(gradientMode != GradientNone ? gradientColor : colour);
    UpdateCache(QStringLiteral("BackColor"));
    DrawButton();
    ReportChange(QStringLiteral("cBack"));
}

void uxButtons_H::setGradientColor(ux::OleColor colour)
{
    if ((hoverColorLocks == LockNone || hoverColorLocks == LockHoverFore) && gradientMode > GradientNone)
        hoverBackColor = colour;
    gradientColor = colour;
    UpdateCache(QStringLiteral("BackColor"));
    if (gradientMode != GradientNone)
        DrawButton();
    ReportChange(QStringLiteral("cGradient"));
}

void uxButtons_H::setGradientMode(int newMode)
{
    if (!inRange(newMode, GradientNone, GradientVerticalReverse))
        return;
    gradientMode = newMode;
    if (hoverColorLocks == LockNone || hoverColorLocks == LockHoverFore) {
        hoverBackColor = newMode == GradientNone ? backColor : gradientColor;
        UpdateCache(QStringLiteral("BackColor"));
    }
    DrawButton();
    ReportChange(QStringLiteral("Gradient"));
}

void uxButtons_H::setResetDefaultColors(bool reset)
{
    if (!reset || ambientUserMode)
        return;
    DelayDrawing(true);
    backColor = kSysButtonFace;
    setForeColor(kSysButtonText);
    setGradientColor(kSysButtonFace);
    setGradientMode(GradientNone);
    setHoverColorLocks(LockNone);
    UpdateCache(QStringLiteral("BackColor"));
    DelayDrawing(false);
    ReportChange(QStringLiteral("cGradient"));
    ReportChange(QStringLiteral("cBack"));
}

void uxButtons_H::setHoverColorLocks(int locks)
{
    hoverColorLocks = locks;
    if (locks == LockNone || locks == LockHoverFore) {
        hoverBackColor = gradientMode != GradientNone ? gradientColor : backColor;
        ReportChange(QStringLiteral("cBHover"));
    }
    if (locks == LockNone || locks == LockHoverBack) {
        hoverForeColor = hostForeColor;
        ReportChange(QStringLiteral("cFHover"));
    }
    UpdateCache(QStringLiteral("BackColor"));
    ReportChange(QStringLiteral("LockHover"));
}

void uxButtons_H::setHoverForeColor(ux::OleColor colour)
{
    if (colour == hoverForeColor)
        return;
    hoverForeColor = colour;
    ReportChange(QStringLiteral("cFHover"));
    if (colour != hostForeColor) {
        if (hoverColorLocks == LockNone)
            hoverColorLocks = LockHoverFore;
        else if (hoverColorLocks == LockHoverBack)
            hoverColorLocks = LockBoth;
    }
    ReportChange(QStringLiteral("cFHover"));
}

void uxButtons_H::setHoverBackColor(ux::OleColor colour)
{
    if (colour == hoverBackColor)
        return;
    hoverBackColor = colour;
    if (colour != backColor) {
        if (hoverColorLocks == LockNone)
            hoverColorLocks = LockHoverBack;
        else if (hoverColorLocks == LockHoverFore)
            hoverColorLocks = LockBoth;
    }
    UpdateCache(QStringLiteral("BackColor"));
    ReportChange(QStringLiteral("cBHover"));
}
