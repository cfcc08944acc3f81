// Input and states: Qt's events become the container's notifications, which drive the state
// flags and raise the control's events. Every event handler may close the window and so end
// this control; code that runs after raising an event checks a QPointer first.

#include "controls/button/uxButtons_H_p.h"
#include "controls/button/OptionGroups.h"

#include "controls/button/ArrowNavigation.h"
#include "controls/button/WindowHandles.h"
#include "platform/Cursor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>

using namespace ux;

namespace {

constexpr qint16 kLeft = 1;
// Virtual key codes, as KeyDown and KeyUp report them.
constexpr qint16 kKeyEnter = 13;
constexpr qint16 kKeyShift = 16;
constexpr qint16 kKeyEscape = 27;
constexpr qint16 kKeySpace = 32;
constexpr qint16 kKeyLeft = 37;
constexpr qint16 kKeyUp = 38;
constexpr qint16 kKeyRight = 39;
constexpr qint16 kKeyDown = 40;

bool isArrow(int keyCode) { return keyCode >= kKeyLeft && keyCode <= kKeyDown; }

qint16 buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

qint16 buttonsHeld(Qt::MouseButtons buttons)
{
    return static_cast<qint16>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                               | (buttons & Qt::MiddleButton ? 4 : 0));
}

qint16 shiftState(Qt::KeyboardModifiers modifiers)
{
    return static_cast<qint16>((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
                               | (modifiers & Qt::AltModifier ? 4 : 0));
}

// The platform's virtual-key number of a key event, 0 for keys without one. Keys of the numeric
// keypad have their own numbers (digits 96 to 105, the operators 106 to 111) when they give a
// digit or an operator. Punctuation keys take the numbers of the key that carries the character
// on the US layout; the accented letters of the Italian layout take their keys' numbers there.
qint16 virtualKey(const QKeyEvent& event)
{
    const int key = event.key();
    // The extra key of European keyboards (left of Z) has a number of its own whatever it
    // carries; X11 reports it as key code 94.
    if (event.nativeScanCode() == 94 && key != 0)
        return 0xE2;  // VK_OEM_102
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<qint16>(0x60 + (key - Qt::Key_0));  // VK_NUMPAD0 to VK_NUMPAD9
        switch (key) {
        case Qt::Key_Asterisk: return 0x6A;  // VK_MULTIPLY
        case Qt::Key_Plus: return 0x6B;      // VK_ADD
        case Qt::Key_Minus: return 0x6D;     // VK_SUBTRACT
        case Qt::Key_Period:
        case Qt::Key_Comma: return 0x6E;     // VK_DECIMAL (the keypad's separator key)
        case Qt::Key_Slash: return 0x6F;     // VK_DIVIDE
        case Qt::Key_Clear: return 0x0C;     // keypad 5 without Num Lock
        default: break;                      // navigation keys keep their own numbers
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<qint16>(key);  // 65 to 90, the same numbers
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<qint16>(key);  // 48 to 57
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<qint16>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Select: return 0x29;
    case Qt::Key_Printer: return 0x2A;
    case Qt::Key_Execute: return 0x2B;
    case Qt::Key_Print: return 0x2C;   // VK_SNAPSHOT
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 0x2F;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return 0x5B;  // VK_LWIN
    case Qt::Key_Super_R: return 0x5C;  // VK_RWIN
    case Qt::Key_Menu: return 0x5D;     // VK_APPS
    case Qt::Key_Sleep: return 0x5F;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    case Qt::Key_Back: return 0xA6;     // browser keys
    case Qt::Key_Forward: return 0xA7;
    case Qt::Key_Refresh: return 0xA8;
    case Qt::Key_Stop: return 0xA9;
    case Qt::Key_Search: return 0xAA;
    case Qt::Key_Favorites: return 0xAB;
    case Qt::Key_HomePage: return 0xAC;
    case Qt::Key_VolumeMute: return 0xAD;
    case Qt::Key_VolumeDown: return 0xAE;
    case Qt::Key_VolumeUp: return 0xAF;
    case Qt::Key_MediaNext: return 0xB0;
    case Qt::Key_MediaPrevious: return 0xB1;
    case Qt::Key_MediaStop: return 0xB2;
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay: return 0xB3;
    case Qt::Key_LaunchMail: return 0xB4;
    case Qt::Key_LaunchMedia: return 0xB5;
    case Qt::Key_Launch0: return 0xB6;
    case Qt::Key_Launch1: return 0xB7;
    case Qt::Key_Play: return 0xFA;
    case Qt::Key_Zoom: return 0xFB;
    // The digit row's shifted characters (US layout) are their digits' keys.
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    // Punctuation keys (VK_OEM_*).
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
    case Qt::Key_Egrave:
    case Qt::Key_Eacute: return 0xBA;  // VK_OEM_1
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 0xBB;    // VK_OEM_PLUS
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;    // VK_OEM_COMMA
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 0xBD;  // VK_OEM_MINUS
    case Qt::Key_Period:
    case Qt::Key_Greater: return 0xBE;     // VK_OEM_PERIOD
    case Qt::Key_Slash:
    case Qt::Key_Question:
    case Qt::Key_Ugrave:
    case Qt::Key_section: return 0xBF;  // VK_OEM_2
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_Ograve:
    case Qt::Key_Ccedilla: return 0xC0;  // VK_OEM_3
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;  // VK_OEM_4
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;        // VK_OEM_5
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
    case Qt::Key_Igrave: return 0xDD;     // VK_OEM_6
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
    case Qt::Key_Agrave:
    case Qt::Key_degree: return 0xDE;     // VK_OEM_7
    default: return 0;
    }
}

Qt::Key qtArrowKey(int keyCode)
{
    switch (keyCode) {
    case kKeyLeft: return Qt::Key_Left;
    case kKeyUp: return Qt::Key_Up;
    case kKeyRight: return Qt::Key_Right;
    default: return Qt::Key_Down;
    }
}

// Scan codes of the four arrow keys, carried in bits 16 to 23 of the posted key data.
quint32 arrowScanCode(int keyCode)
{
    switch (keyCode) {
    case kKeyLeft: return 0x4B;
    case kKeyUp: return 0x48;
    case kKeyRight: return 0x4D;
    default: return 0x50;
    }
}

}  // namespace

// ---- notifications ----

void uxButtons_H::NotifyMouseDown(qint16 Button, qint16 Shift, float X, float Y)
{
    d->lastMouseButton = Button;
    if (Button == kLeft) {
        d->stateFlags |= StateButtonDown;
        d->pressedLook = true;
        d->delayDrawing = false;
        d->DrawButton();
        d->AnnounceStates(false, true);
        // The capture is Qt's implicit grab: the release reaches this control wherever it happens.
    }
    emit MouseDown(Button, Shift, X, Y);
}

void uxButtons_H::NotifyMouseMove(qint16 Button, qint16 Shift, float X, float Y)
{
    if (!d->isHovering) {
        QPointer<uxButtons_H> alive(this);
        d->StartHover(Button);
        if (!alive)
            return;
    }
    emit MouseMove(Button, Shift, X, Y);
}

void uxButtons_H::NotifyMouseUp(qint16 Button, qint16 Shift, float X, float Y)
{
    d->pressedLook = false;
    if (Button == kLeft) {
        d->stateFlags &= ~StateButtonDown;
        d->delayDrawing = false;
        if (d->mode == ModeCommand)
            d->DrawButton();
        d->AnnounceStates(false, true);
    }
    // The button number as the handler left it: a handler that changes it decides whether
    // the click that follows the release counts (only 1 makes a click).
    QPointer<uxButtons_H> alive(this);
    emit MouseUp(Button, Shift, X, Y);
    if (alive)
        d->lastMouseButton = Button;
}

void uxButtons_H::NotifyClick()
{
    if (d->lastMouseButton != kLeft)
        return;
    if (d->mode == ModeCheck || d->mode == ModeOption) {
        if (d->mode == ModeOption && d->value)
            return;
        QPointer<uxButtons_H> alive(this);
        setValue(!d->value);
        if (!alive)
            return;
    }
    emit Click();
}

void uxButtons_H::NotifyDblClick()
{
    const QPoint at = mapFromGlobal(platform::cursor().position());
    const float x = static_cast<float>(at.x());
    const float y = static_cast<float>(at.y());
    QPointer<uxButtons_H> alive(this);
    // The handler receives the last mouse button by reference; what it leaves there decides
    // whether the second press holds the button.
    qint16 button = d->lastMouseButton;
    emit DoubleClick(button);
    if (!alive)
        return;
    d->lastMouseButton = button;
    if (d->lastMouseButton == kLeft) {
        NotifyMouseDown(kLeft, 0, x, y);
        if (alive)
            d->lastMouseButton = -1;
    } else {
        qint16 b = kLeft, shift = 0;
        float fx = x, fy = y;
        emit MouseDown(b, shift, fx, fy);
    }
}

void uxButtons_H::NotifyKeyDown(qint16 KeyCode, qint16 Shift)
{
    if (isArrow(KeyCode)) {
        // The container handles arrow navigation: it gets the key as a posted key-down message
        // with a repeat count of 1 and the key's scan code.
        const int key = KeyCode;
        KeyCode = 0;
        if (QWidget* container = WidgetFromHandle(d->containerWindow)) {
            InstallArrowNavigation(container);
            QCoreApplication::postEvent(container, new QKeyEvent(QEvent::KeyPress, qtArrowKey(key), Qt::NoModifier,
                                                                 arrowScanCode(key), static_cast<quint32>(key), 0,
                                                                 QString(), false, 1));
        }
    } else if (KeyCode == kKeySpace && !(d->stateFlags & StateButtonDown)) {
        // Key repeat delivers more key-downs while the button is held: they change nothing.
        d->stateFlags |= StateHoverLook | StateButtonDown;
        d->pressedLook = true;
        QPointer<uxButtons_H> alive(this);
        d->DrawButton();
        if (!alive)
            return;
        if (!d->isHovering)
            d->stateFlags &= ~StateHoverLook;
        d->AnnounceStates(false, true);
    }
    if (KeyCode != 0)
        emit KeyDown(KeyCode, Shift);
}

void uxButtons_H::NotifyKeyUp(qint16 KeyCode, qint16 Shift)
{
    d->pressedLook = false;
    QPointer<uxButtons_H> alive(this);
    if (KeyCode == kKeySpace && (d->stateFlags & StateButtonDown)) {
        d->lastMouseButton = kLeft;
        d->stateFlags &= ~StateButtonDown;
        d->AnnounceStates(false, true);
        if (d->mode == ModeCommand) {
            d->DrawButton();
        } else {
            emit KeyUp(KeyCode, Shift);
            if (!alive)
                return;
            KeyCode = 0;
        }
        NotifyClick();
        if (!alive)
            return;
    } else if (isArrow(KeyCode)) {
        KeyCode = 0;
        // The container moved the focus here with the key-down: an unselected option button
        // that receives the release becomes the selected one.
        if (d->mode == ModeOption && !d->value) {
            d->lastMouseButton = kLeft;
            NotifyClick();
            if (!alive)
                return;
        }
    } else if (KeyCode == kKeyShift) {
        KeyCode = 0;
    }
    if (KeyCode != 0)
        emit KeyUp(KeyCode, Shift);
}

void uxButtons_H::NotifyKeyPress(qint16 KeyAscii) { emit KeyPress(KeyAscii); }

void uxButtons_H::NotifyAccessKeyPress(qint16 KeyAscii)
{
    const bool enterOrEscape = KeyAscii == kKeyEnter || KeyAscii == kKeyEscape;
    if (enterOrEscape) {
        if (d->mode != ModeCommand)
            return;
        d->lastMouseButton = kLeft;
        NotifyClick();
        return;
    }
    d->ClickAsAccessKey();
}

void uxButtons_HPrivate::ClickAsAccessKey()
{
    if (!(stateFlags & StateDefaultLook)) {
        QPointer<uxButtons_H> alive(q);
        DrawButton();
        if (!alive)
            return;
    }
    lastMouseButton = kLeft;
    q->NotifyClick();
}

void uxButtons_H::NotifyGotFocus()
{
    if (d->mode == ModeOption && !d->value) {
        if (!d->OptionToggle(optiongroups::Action::Query)) {
            d->lastMouseButton = kLeft;
            NotifyClick();
        }
    }
}

void uxButtons_H::NotifyAmbientChanged(const QString& name)
{
    if (name.compare(QLatin1String("DisplayAsDefault"), Qt::CaseInsensitive) == 0) {
        const bool designMode = !d->ambientUserMode;
        const bool look = d->ambientDisplayAsDefault && (d->showFocusRect || designMode);
        if (look)
            d->stateFlags |= StateDefaultLook;
        else
            d->stateFlags &= ~StateDefaultLook;
        if (d->buttonShape > 6 && designMode) {
            // A custom shape shown as default is framed as when hovered, for this one redraw.
            d->isHovering = look;
            QPointer<uxButtons_H> alive(this);
            d->DrawButton();
            if (alive)
                d->isHovering = false;
        } else {
            d->DrawButton();
        }
    } else if (name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
        d->containerBackColor = d->TranslateColor(d->ambientBackColor);
        if (d->buttonShape > 3 || d->buttonStyle == StyleFlat)
            d->DrawButton();
    }
}

void uxButtons_H::NotifyShow()
{
    if (!d->ambientUserMode && d->showFocusRect && d->ambientDisplayAsDefault) {
        d->stateFlags |= StateDefaultLook;
        d->DrawButton();
    }
}

void uxButtons_H::NotifyPaint()
{
    d->delayDrawing = false;
    d->DrawButton();
}

void uxButtons_H::NotifyOLECompleteDrag(qint32 Effect) { emit OLECompleteDrag(Effect); }

void uxButtons_H::NotifyOLEDragDrop(QMimeData* Data, qint32 Effect, qint16 Button, qint16 Shift, float X, float Y)
{
    emit OLEDragDrop(Data, Effect, Button, Shift, X, Y);
}

void uxButtons_H::NotifyOLEDragOver(QMimeData* Data, qint32 Effect, qint16 Button, qint16 Shift, float X, float Y,
                                    qint16 State)
{
    emit OLEDragOver(Data, Effect, Button, Shift, X, Y, State);
}

void uxButtons_H::NotifyOLEGiveFeedback(qint32 Effect, bool DefaultCursors) { emit OLEGiveFeedback(Effect, DefaultCursors); }

void uxButtons_H::NotifyOLESetData(QMimeData* Data, qint16 DataFormat) { emit OLESetData(Data, DataFormat); }

void uxButtons_H::NotifyOLEStartDrag(QMimeData* Data, qint32 AllowedEffects) { emit OLEStartDrag(Data, AllowedEffects); }

// ---- Qt's events ----

void uxButtons_HPrivate::EnsureInputSetUp()
{
    if (inputSetUp)
        return;
    inputSetUp = true;
    // Moves without a button held start the hover, so every move must arrive.
    q->setMouseTracking(true);
    QObject::connect(q, &uxButtons_H::propertyChanged, q, [this](const QString& key) {
        if (key == QLatin1String("Caption"))
            UpdateAccessKeyShortcut();
    });
    UpdateAccessKeyShortcut();
}

void uxButtons_HPrivate::UpdateAccessKeyShortcut()
{
    if (accessKeyShortcut != 0) {
        q->releaseShortcut(accessKeyShortcut);
        accessKeyShortcut = 0;
    }
    if (!accessKeys.isEmpty())
        accessKeyShortcut = q->grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + accessKeys.left(1)));
}

bool uxButtons_H::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Polish:
        d->EnsureInputSetUp();
        break;
    case QEvent::ParentChange:
        d->ContainerChanged();
        break;
    case QEvent::Shortcut: {
        auto* shortcut = static_cast<QShortcutEvent*>(e);
        if (d->accessKeyShortcut != 0 && shortcut->shortcutId() == d->accessKeyShortcut) {
            if (isEnabled())
                NotifyAccessKeyPress(static_cast<qint16>(d->accessKeys.at(0).unicode()));
            return true;
        }
        if (d->cancelShortcut != 0 && shortcut->shortcutId() == d->cancelShortcut) {
            if (isEnabled())
                NotifyAccessKeyPress(kKeyEscape);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

void uxButtons_H::mousePressEvent(QMouseEvent* e)
{
    d->releaseEndsDoubleClick = false;
    const QPointF at = e->position();
    NotifyMouseDown(buttonNumber(e->button()), shiftState(e->modifiers()), float(at.x()), float(at.y()));
}

void uxButtons_H::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    // Delivered in place of the second press; its release makes no click.
    d->releaseEndsDoubleClick = true;
    NotifyDblClick();
}

void uxButtons_H::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF at = e->position();
    const qint16 button = buttonNumber(e->button());
    const bool endsDoubleClick = d->releaseEndsDoubleClick;
    d->releaseEndsDoubleClick = false;
    QPointer<uxButtons_H> alive(this);
    NotifyMouseUp(button, shiftState(e->modifiers()), float(at.x()), float(at.y()));
    // The container's click follows every release over the control; the click handling acts
    // only when the last mouse button (as the MouseUp handler left it) is the left one.
    if (alive && !endsDoubleClick && rect().contains(at.toPoint()))
        NotifyClick();
}

void uxButtons_H::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF at = e->position();
    NotifyMouseMove(buttonsHeld(e->buttons()), shiftState(e->modifiers()), float(at.x()), float(at.y()));
}

void uxButtons_H::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && d->ambientDisplayAsDefault) {
        // The container shows this button as its default: it takes Enter going down as the
        // default button's notification (its release comes here as every release does). Key
        // repeat makes no further clicks.
        if (!e->isAutoRepeat())
            NotifyAccessKeyPress(kKeyEnter);
        return;
    }
    const qint16 key = virtualKey(*e);
    if (key == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    QPointer<uxButtons_H> alive(this);
    NotifyKeyDown(key, shiftState(e->modifiers()));
    if (!alive)
        return;
    const QString text = e->text();
    if (text.size() == 1 && text.at(0).unicode() < 256 && !isArrow(key))
        NotifyKeyPress(static_cast<qint16>(text.at(0).unicode()));
}

void uxButtons_H::keyReleaseEvent(QKeyEvent* e)
{
    // The platform sends no key-up for key repeat.
    if (e->isAutoRepeat())
        return;
    const qint16 key = virtualKey(*e);
    if (key == 0) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    NotifyKeyUp(key, shiftState(e->modifiers()));
}

void uxButtons_H::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    QPointer<uxButtons_H> alive(this);
    // The focused button is the one the window shows as its default.
    d->ambientDisplayAsDefault = true;
    NotifyAmbientChanged(QStringLiteral("DisplayAsDefault"));
    if (alive)
        NotifyGotFocus();
}

void uxButtons_H::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    // The key that holds the button down goes to the new focus from now on: its release would
    // never arrive here, so the hold ends with the focus and the face comes up again.
    const bool held = d->stateFlags & StateButtonDown;
    if (held) {
        d->stateFlags &= ~StateButtonDown;
        d->pressedLook = false;
    }
    d->ambientDisplayAsDefault = false;
    QPointer<uxButtons_H> alive(this);
    NotifyAmbientChanged(QStringLiteral("DisplayAsDefault"));
    if (alive && held)
        d->AnnounceStates(false, true);
}

void uxButtons_H::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    d->EnsureInputSetUp();
    NotifyShow();
}
