// State, host pieces and the 25 properties of the button control. Every setter follows one
// pattern: validate, store, then run the painting steps it needs in the order reshape,
// relayout, recache, redraw, and report its persistence key to the container.

#include "controls/button/uxButtons_H_p.h"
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

uxButtons_H::uxButtons_H(QWidget* parent) : QWidget(parent), d(std::make_unique<uxButtons_HPrivate>(this))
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
    d->hostFont = QFont(QStringLiteral("Times New Roman"));
    d->hostFont.setPointSizeF(9);
    d->hostFont.setWeight(QFont::Normal);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        d->screenPixels = screen->size();
    else
        d->screenPixels = QSize(1024, 768);
    if (parent != nullptr) {
        d->containerWindow = ux::WindowHandle(parent);
        ux::InstallArrowNavigation(parent);
    }
    InstallButtonAccessibility();
    d->containerBackColor = d->TranslateColor(d->ambientBackColor);
    d->shapeRightEdge = d->InnerWidth();
    d->UpdateCache(QStringLiteral("BackColor"));
}

uxButtons_H::~uxButtons_H() = default;

// ---- host pieces ----

QString uxButtons_H::AmbientDisplayName() const
{
    return d->ambientDisplayName.isEmpty() ? objectName() : d->ambientDisplayName;
}

void uxButtons_HPrivate::ReportChange(const QString& key)
{
    changedKeys.insert(key);
    emit q->propertyChanged(key);
    NotifyPropertiesOf(key);
}

void uxButtons_HPrivate::ShowDesignMessage(const QString& text, const QString& title)
{
    if (ambientUserMode)
        return;
    platform::messages().show(platform::Message{text, title.isEmpty() ? platform::kProgramTitle : title,
                                                platform::MessageIcon::Information});
}

bool uxButtons_HPrivate::PressedLook() const
{
    return (stateFlags & StateButtonDown) && (stateFlags & StateHoverLook);
}

qint32 uxButtons_H::hDC() const
{
    // The surface stands in for the device context; its number is derived from its address.
    return d->surfaceDC ? static_cast<qint32>(reinterpret_cast<quintptr>(d->surfaceDC.get()) & 0x7FFFFFFF) : 0;
}

qint32 uxButtons_H::hwnd() const
{
    return ux::WindowHandle(const_cast<uxButtons_H*>(this));
}

void uxButtons_H::Refresh()
{
    d->delayDrawing = false;
    d->DrawButton();
}

void uxButtons_H::setCancel(bool cancel)
{
    if (cancel == d->cancelButton)
        return;
    d->cancelButton = cancel;
    if (d->cancelShortcut != 0) {
        releaseShortcut(d->cancelShortcut);
        d->cancelShortcut = 0;
    }
    if (!cancel)
        return;
    // One cancel button per window.
    for (uxButtons_H* other : window()->findChildren<uxButtons_H*>())
        if (other != this)
            other->setCancel(false);
    d->cancelShortcut = grabShortcut(QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
}

void uxButtons_H::DelayDrawing(bool delay)
{
    d->delayDrawing = delay;
    if (!delay)
        Refresh();
}

// ---- properties ----

int uxButtons_H::ButtonStyle() const { return d->buttonStyle; }
int uxButtons_H::Mode() const { return d->mode; }
QString uxButtons_H::Caption() const { return d->caption; }
int uxButtons_H::CaptionAlign() const { return d->captionAlign; }
int uxButtons_H::CaptionStyle() const { return d->captionStyle; }
int uxButtons_H::CustomClick() const { return d->customClick; }
int uxButtons_H::ButtonShape() const { return d->buttonShape; }
ux::Picture uxButtons_H::Picture() const { return d->picture; }
int uxButtons_H::PictureAlign() const { return d->pictureAlign; }
bool uxButtons_H::ShowFocusRect() const { return d->showFocusRect; }
bool uxButtons_H::Value() const { return d->value; }
int uxButtons_H::MousePointer() const { return d->hostMousePointer; }
ux::Picture uxButtons_H::MouseIcon() const { return d->hostMouseIcon; }
QFont uxButtons_H::Font() const { return d->hostFont; }
ux::OleColor uxButtons_H::ForeColor() const { return d->hostForeColor; }
ux::OleColor uxButtons_H::BackColor() const { return d->backColor; }
ux::OleColor uxButtons_H::GradientColor() const { return d->gradientColor; }
int uxButtons_H::GradientMode() const { return d->gradientMode; }
int uxButtons_H::HoverColorLocks() const { return d->hoverColorLocks; }
ux::OleColor uxButtons_H::HoverForeColor() const { return d->hoverForeColor; }
ux::OleColor uxButtons_H::HoverBackColor() const { return d->hoverBackColor; }
bool uxButtons_H::AmbientUserMode() const { return d->ambientUserMode; }

void uxButtons_H::setAmbientUserMode(bool userMode)
{
    d->ambientUserMode = userMode;
}

bool uxButtons_H::AmbientDisplayAsDefault() const { return d->ambientDisplayAsDefault; }

void uxButtons_H::setAmbientDisplayAsDefault(bool isDefault)
{
    d->ambientDisplayAsDefault = isDefault;
}

void uxButtons_H::setAmbientDisplayName(const QString& name)
{
    d->ambientDisplayName = name;
}

ux::OleColor uxButtons_H::AmbientBackColor() const { return d->ambientBackColor; }

void uxButtons_H::setAmbientBackColor(ux::OleColor colour)
{
    d->ambientBackColor = colour;
}

QString uxButtons_H::Tag() const { return d->tag; }

void uxButtons_H::setTag(const QString& text)
{
    d->tag = text;
}

bool uxButtons_H::Cancel() const { return d->cancelButton; }
QString uxButtons_H::AccessKeys() const { return d->accessKeys; }
const QSet<QString>& uxButtons_H::ChangedKeys() const { return d->changedKeys; }
QSize uxButtons_H::ScreenPixels() const { return d->screenPixels; }

void uxButtons_H::setScreenPixels(QSize size)
{
    d->screenPixels = size;
}

int uxButtons_H::FaceDrawCount() const { return d->faceDrawCount; }

const QImage& uxButtons_H::WindowImage() const
{
    return d->windowShowsSurface ? d->surfaceDC->bitmap().image() : d->windowDC.bitmap().image();
}


void uxButtons_H::setButtonStyle(int style)
{
    if (!inRange(style, StyleClassic, StyleRoundedBlack) || style == d->buttonStyle)
        return;
    const int old = d->buttonStyle;
    d->buttonStyle = style;
    if (((old == StyleFlat || style == StyleFlat) && d->buttonShape < ShapeCustom) || d->buttonShape < ShapeOvalShaded)
        d->BuildShape();
    d->Relayout();
    d->UpdateCache(QStringLiteral("BackColor"));
    d->DrawButton();
    d->ReportChange(QStringLiteral("BackStyle"));
}

void uxButtons_H::setMode(int newMode)
{
    if (!inRange(newMode, ModeCommand, ModeOption) || newMode == d->mode)
        return;
    if (d->mode == ModeOption && newMode < ModeOption)
        d->OptionToggle(optiongroups::Action::Unregister);
    else if (d->mode < ModeOption && newMode == ModeOption)
        d->OptionToggle(optiongroups::Action::Register);
    if (newMode == ModeCommand && d->mode > ModeCommand)
        setValue(false);
    d->mode = newMode;
    d->DrawButton();
    d->ReportChange(QStringLiteral("Mode"));
}

void uxButtons_H::setCaption(const QString& text)
{
    if (text == d->caption)
        return;
    d->ApplyCaption(text);
}

void uxButtons_HPrivate::ApplyCaption(const QString& text)
{
    const qsizetype amp = text.lastIndexOf(QLatin1Char('&'));
    if (amp >= 0)
        accessKeys = amp + 1 < text.size() ? text.mid(amp + 1, 1) : QString();
    caption = text;
    Relayout();
    DrawButton();
    QAccessibleEvent nameChanged(q, QAccessible::NameChanged);
    ux::Announce(&nameChanged);
    ReportChange(QStringLiteral("Caption"));
}

void uxButtons_H::setCaptionAlign(int align)
{
    if (!inRange(align, AlignLeft, AlignCenter) || align == d->captionAlign)
        return;
    if (align == AlignCenter || d->pictureAlign <= PictureRightOfCaption || d->pictureWidth + d->pictureHeight == 0) {
        d->captionAlign = align;
        d->Relayout();
        d->DrawButton();
        d->ReportChange(QStringLiteral("CapAlign"));
    } else {
        d->ShowDesignMessage(QStringLiteral("When button images are aligned top/bottom center, ") + kCrLf +
                          QStringLiteral("button captions can only be center aligned"));
    }
}

void uxButtons_H::setCaptionStyle(int style)
{
    if (!inRange(style, CaptionFlat, CaptionRaised) || style == d->captionStyle)
        return;
    d->captionStyle = style;
    d->ReportChange(QStringLiteral("CapStyle"));
    if (!d->caption.isEmpty()) {
        d->Relayout();
        d->DrawButton();
    }
}

void uxButtons_H::setCustomClick(int click)
{
    if (!inRange(click, ClickNormal, ClickLeft) || click == d->customClick)
        return;
    if (d->buttonShape < ShapeCustom && click > ClickNormal)
        d->ShowDesignMessage(QStringLiteral("This property has no effect unless the Button Shape is a custom shape."));
    d->customClick = click;
    d->ReportChange(QStringLiteral("CustomClick"));
}

void uxButtons_H::setButtonShape(int shape)
{
    // No early return on the same shape: it centres the caption again and, for a custom shape,
    // fits the picture and checks that there is a bitmap, any of which loading may have left
    // otherwise.
    if (!inRange(shape, ShapeRectangle, ShapeCustomShaded))
        return;
    if (shape >= ShapeCustom) {
        if (d->pictureWidth + d->pictureHeight == 0 || d->pictureIsIcon == 1) {
            d->ShowDesignMessage(QStringLiteral("The Picture Property must be assigned first and must be a bitmap or JPEG."));
            return;
        }
        if (PictureSize() != SizeFit) {
            d->delayDrawing = true;
            setPictureSize(SizeFit);
            d->delayDrawing = false;
        }
    }
    d->buttonShape = shape;
    d->captionAlign = AlignCenter;
    d->HandleResize();
    DelayDrawing(false);
    d->ReportChange(QStringLiteral("Shape"));
}

void uxButtons_H::setPicture(ux::Picture newPicture)
{
    // The same picture again (the same image, icon or not) changes nothing, as long as the
    // picture size is set and a custom shape has the bitmap it needs; otherwise the couplings
    // below still apply (a custom shape without a bitmap becomes a rectangle).
    const bool samePicture = newPicture == d->picture ||
                             (newPicture && d->picture && newPicture->isIcon == d->picture->isIcon &&
                              newPicture->image == d->picture->image);
    if (samePicture && d->pictureSizePixels != 0 &&
        (d->buttonShape < ShapeCustom || (d->picture && !d->picture->isIcon && !d->picture->image.isNull())))
        return;
    d->picture = std::move(newPicture);
    if (d->pictureSizePixels == 0)
        d->pictureSizePixels = 16;
    d->UpdateCache(QStringLiteral("Picture"));
    if (d->buttonShape < ShapeCustom) {
        d->Relayout(true);
        d->DrawButton();
    } else {
        if (!d->picture) {
            setButtonShape(ShapeRectangle);
        } else if (d->picture->isIcon) {
            setButtonShape(ShapeRectangle);
            d->ShowDesignMessage(QStringLiteral("Icons cannot be used for custom buttons. Only use bitmaps or JPEGs.") +
                              kCrLf + QStringLiteral("Button was changed to Rectangular shaped."));
        }
        d->HandleResize();
    }
    d->ReportChange(QStringLiteral("Image"));
}

void uxButtons_H::setPictureAlign(int align)
{
    if (!inRange(align, PictureLeftEdge, PictureBottomCenter))
        return;
    // The same alignment again changes nothing, except a centred one above or below the
    // caption: it centres the caption again, which may have been aligned otherwise since.
    if (align == d->pictureAlign && align != PictureTopCenter && align != PictureBottomCenter)
        return;
    d->pictureAlign = align;
    if (align == PictureTopCenter || align == PictureBottomCenter)
        setCaptionAlign(AlignCenter);
    d->Relayout();
    d->DrawButton();
    d->ReportChange(QStringLiteral("ImgAlign"));
}

void uxButtons_H::setEnabled(bool enabled)
{
    // The host's own Enabled, not the one inherited from a disabled parent.
    if (enabled == Enabled())
        return;
    d->settingEnabled = true;
    QWidget::setEnabled(enabled);
    d->settingEnabled = false;
    // The highlight frame trims its corners only while enabled, whatever the mode.
    if (d->buttonStyle == StyleHighlightFrame && d->buttonShape <= ShapeSlantBoth) {
        DelayDrawing(true);
        d->BuildShape();
        d->Relayout();
        DelayDrawing(false);
    } else {
        d->DrawButton();
    }
    d->ReportChange(QStringLiteral("Enabled"));
}

void uxButtons_H::setShowFocusRect(bool show)
{
    // The same value again changes nothing, unless the default look is shown: setting it then
    // clears that look at run time (or explains in design mode), whatever the value.
    if (show == d->showFocusRect && !(d->stateFlags & StateDefaultLook))
        return;
    d->showFocusRect = show;
    if (d->stateFlags & StateDefaultLook) {
        if (d->ambientUserMode) {
            d->stateFlags &= ~StateDefaultLook;
            d->DrawButton();
        } else {
            d->ShowDesignMessage(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, ") +
                              kCrLf + QStringLiteral("but will not appear when the form is running."));
        }
    } else {
        d->DrawButton();
    }
    d->ReportChange(QStringLiteral("Focus"));
}

void uxButtons_H::setValue(bool newValue)
{
    if (newValue && d->mode == ModeCommand) {
        d->ShowDesignMessage(QStringLiteral("This property is not applicable for command button modes."));
        return;
    }
    const bool changed = d->value != newValue;
    // The same value again changes nothing, except a selected option button's: setting it
    // clears the others of its group, which loading or a change of mode may have left selected.
    if (!changed && !(newValue && d->mode == ModeOption))
        return;
    d->value = newValue;
    if (newValue && d->mode == ModeOption)
        d->OptionToggle(optiongroups::Action::ClearOthers);
    d->DrawButton();
    if (changed)
        d->AnnounceStates(true, false);
    d->ReportChange(QStringLiteral("Value"));
}

int uxButtons_H::PictureSize()
{
    if (d->pictureSizePixels == 0)
        d->pictureSizePixels = 16;
    return d->pictureSizePixels / 8 - 2;
}

void uxButtons_H::setPictureSize(int size)
{
    if (!inRange(size, Size16, SizeFit))
        return;
    if (d->buttonShape >= ShapeCustom) {
        d->ShowDesignMessage(QStringLiteral("The picture size cannot be changed for Shaped buttons"));
        return;
    }
    const qint16 pixels = static_cast<qint16>((size + 2) * 8);
    if (pixels == d->pictureSizePixels)
        return;
    d->pictureSizePixels = pixels;
    d->Relayout(true);
    d->DrawButton();
    d->ReportChange(QStringLiteral("ImgSize"));
}

bool uxButtons_H::setMousePointer(int pointer)
{
    if (pointer < -32768 || pointer > 32767)
        return false;
    if (pointer == d->hostMousePointer)
        return true;
    d->hostMousePointer = static_cast<qint16>(pointer);
    d->ApplyMousePointer();
    d->ReportChange(QStringLiteral("mPointer"));
    return true;
}

void uxButtons_HPrivate::ApplyMousePointer()
{
    // The platform's pointer numbers mapped onto Qt's cursors; 99 shows the custom icon.
    switch (hostMousePointer) {
    case 1: q->setCursor(Qt::ArrowCursor); break;
    case 2: q->setCursor(Qt::CrossCursor); break;
    case 3: q->setCursor(Qt::IBeamCursor); break;
    case 4: q->setCursor(Qt::DragMoveCursor); break;  // the icon pointer: a small square, as when dragging
    case 5: q->setCursor(Qt::SizeAllCursor); break;   // the size pointer: four arrows
    case 6: q->setCursor(Qt::SizeBDiagCursor); break;
    case 7: q->setCursor(Qt::SizeVerCursor); break;
    case 8: q->setCursor(Qt::SizeFDiagCursor); break;
    case 9: q->setCursor(Qt::SizeHorCursor); break;
    case 10: q->setCursor(Qt::UpArrowCursor); break;
    case 11: q->setCursor(Qt::WaitCursor); break;
    case 12: q->setCursor(Qt::ForbiddenCursor); break;
    case 13: q->setCursor(Qt::BusyCursor); break;
    case 14: q->setCursor(Qt::WhatsThisCursor); break;
    case 15: q->setCursor(Qt::SizeAllCursor); break;
    case 99:
        if (hostMouseIcon && !hostMouseIcon->image.isNull())
            q->setCursor(QCursor(QPixmap::fromImage(hostMouseIcon->image)));
        else
            q->unsetCursor();
        break;
    default: q->unsetCursor(); break;
    }
}

void uxButtons_H::setMouseIcon(ux::Picture icon)
{
    // The host takes only icons and cursors.
    if (icon && !icon->isIcon) {
        d->ShowDesignMessage(QStringLiteral("Invalid property value"), QStringLiteral("Select .ico Or .cur Files Only"));
        return;
    }
    d->hostMouseIcon = std::move(icon);
    if (d->hostMouseIcon) {
        if (d->hostMousePointer == 99)
            d->ApplyMousePointer();  // the pointer stays; its icon is the new one
        else
            setMousePointer(99);
        d->ReportChange(QStringLiteral("mIcon"));
    } else {
        // The cursor follows the pointer in force: with 99 and no icon, the default one.
        d->ApplyMousePointer();
        emit mouseIconChanged();
    }
}

void uxButtons_H::setFont(const QFont& font)
{
    if (font == d->hostFont)
        return;
    d->hostFont = font;
    d->UpdateCache(QStringLiteral("Font"));
    d->Relayout();
    d->DrawButton();
    d->ReportChange(QStringLiteral("Font"));
}

int uxButtons_H::FontStyle() const
{
    return (d->hostFont.bold() ? FontBold : 0) + (d->hostFont.italic() ? FontItalic : 0) +
           (d->hostFont.underline() ? FontUnderline : 0);
}

void uxButtons_H::setFontStyle(int style)
{
    d->hostFont.setBold((style & FontBold) != 0);
    d->hostFont.setItalic((style & FontItalic) != 0);
    d->hostFont.setUnderline((style & FontUnderline) != 0);
    d->UpdateCache(QStringLiteral("Font"));
    d->Relayout();
    d->ReportChange(QStringLiteral("Font"));
    d->DrawButton();
}

void uxButtons_H::setForeColor(ux::OleColor colour)
{
    if (colour == d->hostForeColor)
        return;
    d->hostForeColor = colour;
    if (d->hoverColorLocks == LockNone || d->hoverColorLocks == LockHoverBack)
        setHoverForeColor(colour);
    // Drawn at once unless a batch is open: the setter does not end its caller's DelayDrawing.
    d->DrawButton();
    d->ReportChange(QStringLiteral("cFore"));
}

void uxButtons_H::setBackColor(ux::OleColor colour)
{
    // No early return on the same colour: it applies the hover back colour again (unlocked) and
    // works out the face colours anew, and either may differ after loading or a gradient change.
    d->backColor = colour;
    if (d->hoverColorLocks == LockNone || d->hoverColorLocks == LockHoverFore)
        setHoverBackColor(d->gradientMode != GradientNone ? d->gradientColor : colour);
    d->UpdateCache(QStringLiteral("BackColor"));
    d->DrawButton();
    d->ReportChange(QStringLiteral("cBack"));
}

void uxButtons_H::setGradientColor(ux::OleColor colour)
{
    // No early return on the same colour: with a gradient and the hover back colour unlocked it
    // makes the hover back colour the gradient colour again, which it may no longer be.
    if ((d->hoverColorLocks == LockNone || d->hoverColorLocks == LockHoverFore) && d->gradientMode > GradientNone)
        d->hoverBackColor = colour;
    d->gradientColor = colour;
    d->UpdateCache(QStringLiteral("BackColor"));
    if (d->gradientMode != GradientNone)
        d->DrawButton();
    d->ReportChange(QStringLiteral("cGradient"));
}

void uxButtons_H::setGradientMode(int newMode)
{
    if (!inRange(newMode, GradientNone, GradientVerticalReverse))
        return;
    // No early return on the same mode: with the hover back colour unlocked it makes that colour
    // the back or gradient colour again, which it may no longer be.
    d->gradientMode = newMode;
    if (d->hoverColorLocks == LockNone || d->hoverColorLocks == LockHoverFore) {
        d->hoverBackColor = newMode == GradientNone ? d->backColor : d->gradientColor;
        d->UpdateCache(QStringLiteral("BackColor"));
    }
    d->DrawButton();
    d->ReportChange(QStringLiteral("Gradient"));
}

void uxButtons_H::setResetDefaultColors(bool reset)
{
    if (!reset || d->ambientUserMode)
        return;
    DelayDrawing(true);
    d->backColor = kSysButtonFace;
    setForeColor(kSysButtonText);
    setGradientColor(kSysButtonFace);
    setGradientMode(GradientNone);
    setHoverColorLocks(LockNone);
    d->UpdateCache(QStringLiteral("BackColor"));
    DelayDrawing(false);
    d->ReportChange(QStringLiteral("cGradient"));
    d->ReportChange(QStringLiteral("cBack"));
}

void uxButtons_H::setHoverColorLocks(int locks)
{
    // No early return on the same locks: they reset the unlocked hover colours to the normal
    // ones, which they may differ from (a hover colour equal to its normal one locks nothing).
    d->hoverColorLocks = locks;
    if (locks == LockNone || locks == LockHoverFore) {
        d->hoverBackColor = d->gradientMode != GradientNone ? d->gradientColor : d->backColor;
        d->ReportChange(QStringLiteral("cBHover"));
    }
    if (locks == LockNone || locks == LockHoverBack) {
        d->hoverForeColor = d->hostForeColor;
        d->ReportChange(QStringLiteral("cFHover"));
    }
    d->UpdateCache(QStringLiteral("BackColor"));
    d->ReportChange(QStringLiteral("LockHover"));
}

void uxButtons_H::setHoverForeColor(ux::OleColor colour)
{
    if (colour == d->hoverForeColor)
        return;
    d->hoverForeColor = colour;
    d->ReportChange(QStringLiteral("cFHover"));
    if (colour != d->hostForeColor) {
        if (d->hoverColorLocks == LockNone)
            d->hoverColorLocks = LockHoverFore;
        else if (d->hoverColorLocks == LockHoverBack)
            d->hoverColorLocks = LockBoth;
    }
    d->ReportChange(QStringLiteral("cFHover"));
}

void uxButtons_H::setHoverBackColor(ux::OleColor colour)
{
    if (colour == d->hoverBackColor)
        return;
    d->hoverBackColor = colour;
    if (colour != d->backColor) {
        if (d->hoverColorLocks == LockNone)
            d->hoverColorLocks = LockHoverBack;
        else if (d->hoverColorLocks == LockHoverFore)
            d->hoverColorLocks = LockBoth;
    }
    d->UpdateCache(QStringLiteral("BackColor"));
    d->ReportChange(QStringLiteral("cBHover"));
}
