#pragma once
// The owner-drawn button control. It renders its whole face into an off-screen surface
// (DrawButton) and copies that surface to the window; paintEvent only shows the copy.
//
// The control's state and the procedures that work on it live in its private part
// (uxButtons_HPrivate, uxButtons_H_p.h), one allocation per button; this header declares the
// public interface alone. Files: uxButtons_H.cpp (state, host pieces, properties),
// ButtonColors.cpp (colours, fonts, caches), ButtonPipeline.cpp (redraw pipeline, surface,
// resize, the face's value), ButtonLayout.cpp (caption and picture layout), ButtonShapes.cpp
// (window shape), ButtonPicture.cpp (the picture's keyed copy). The face itself is drawn from a
// value in face/ (FaceOption, Face.h), which knows nothing of the widget. Input, hover, option
// groups, arrow-key navigation, persistence and the accessibility interface live in their own
// files.

#include "controls/button/ButtonTypes.h"
#include "controls/button/face/FaceOption.h"
#include "controls/button/PropertyBag.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class QMimeData;
class uxButtons_HPrivate;

/// The owner-drawn button: a command button, check box or option button in one of eight face
/// styles and nine shapes. Colours are OLE colours (ux::OleColor): negative values name a system
/// colour by their low byte, others are RGB with red in the low byte. Enumerated properties
/// take the numbers of the enumerations in ButtonTypes.h; a value out of range is ignored.
/// Every persisted change is reported through propertyChanged with its persistence key.
class uxButtons_H : public QWidget {
    Q_OBJECT
    // Declared in the order in which a form restores them: each setter's couplings (hover
    // colours following the normal ones, shapes that need a picture, alignments a shape or
    // picture forces) then leave the saved values in force.
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE setButtonStyle NOTIFY buttonStyleChanged)
    Q_PROPERTY(int Mode READ Mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool Value READ Value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QFont Font READ Font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(int FontStyle READ FontStyle WRITE setFontStyle NOTIFY fontStyleChanged STORED false)
    Q_PROPERTY(int ForeColor READ ForeColor WRITE setForeColor NOTIFY foreColorChanged)
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(int GradientColor READ GradientColor WRITE setGradientColor NOTIFY gradientColorChanged)
    Q_PROPERTY(int GradientMode READ GradientMode WRITE setGradientMode NOTIFY gradientModeChanged)
    Q_PROPERTY(int HoverColorLocks READ HoverColorLocks WRITE setHoverColorLocks NOTIFY hoverColorLocksChanged)
    Q_PROPERTY(int HoverForeColor READ HoverForeColor WRITE setHoverForeColor NOTIFY hoverForeColorChanged)
    Q_PROPERTY(int HoverBackColor READ HoverBackColor WRITE setHoverBackColor NOTIFY hoverBackColorChanged)
    Q_PROPERTY(QPixmap Picture READ PicturePixmap WRITE setPicturePixmap NOTIFY pictureChanged)
    Q_PROPERTY(int PictureSize READ PictureSize WRITE setPictureSize NOTIFY pictureSizeChanged)
    Q_PROPERTY(int PictureAlign READ PictureAlign WRITE setPictureAlign NOTIFY pictureAlignChanged)
    Q_PROPERTY(int ButtonShape READ ButtonShape WRITE setButtonShape NOTIFY buttonShapeChanged)
    Q_PROPERTY(int CaptionAlign READ CaptionAlign WRITE setCaptionAlign NOTIFY captionAlignChanged)
    Q_PROPERTY(int CaptionStyle READ CaptionStyle WRITE setCaptionStyle NOTIFY captionStyleChanged)
    Q_PROPERTY(int CustomClick READ CustomClick WRITE setCustomClick NOTIFY customClickChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect NOTIFY showFocusRectChanged)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIconPixmap WRITE setMouseIconPixmap NOTIFY mouseIconChanged)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer NOTIFY mousePointerChanged)
    // An action, not a value: always reads false, so it has nothing to notify or store.
    Q_PROPERTY(bool ResetDefaultColors READ ResetDefaultColors WRITE setResetDefaultColors STORED false)
    Q_PROPERTY(qint32 hDC READ hDC STORED false DESIGNABLE false)
    Q_PROPERTY(qint32 hwnd READ hwnd STORED false DESIGNABLE false)
public:
    explicit uxButtons_H(QWidget* parent = nullptr);
    ~uxButtons_H() override;

    // ---- properties ----
    int ButtonStyle() const;
    void setButtonStyle(int style);
    int Mode() const;
    void setMode(int newMode);
    QString Caption() const;
    void setCaption(const QString& text);
    int CaptionAlign() const;
    void setCaptionAlign(int align);
    int CaptionStyle() const;
    void setCaptionStyle(int style);
    int CustomClick() const;
    void setCustomClick(int click);
    int ButtonShape() const;
    void setButtonShape(int shape);
    ux::Picture Picture() const;
    void setPicture(ux::Picture newPicture);
    /// Picture and MouseIcon as pixmaps, for forms and property editors; a null pixmap is none.
    /// A pixmap set here is taken as a bitmap (Picture) or an icon (MouseIcon).
    QPixmap PicturePixmap() const;
    void setPicturePixmap(const QPixmap& pixmap);
    QPixmap MouseIconPixmap() const;
    void setMouseIconPixmap(const QPixmap& pixmap);
    int PictureAlign() const;
    void setPictureAlign(int align);
    /// The control's own Enabled, whatever its parent window's state.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool enabled);
    bool ShowFocusRect() const;
    void setShowFocusRect(bool show);
    bool Value() const;
    void setValue(bool newValue);
    int PictureSize();
    void setPictureSize(int size);
    int MousePointer() const;
    /// Returns false (an overflow; nothing changes) for a value outside the 16-bit range.
    bool setMousePointer(int pointer);
    ux::Picture MouseIcon() const;
    void setMouseIcon(ux::Picture icon);
    QFont Font() const;
    void setFont(const QFont& font);
    int FontStyle() const;
    void setFontStyle(int style);
    ux::OleColor ForeColor() const;
    void setForeColor(ux::OleColor colour);
    ux::OleColor BackColor() const;
    void setBackColor(ux::OleColor colour);
    ux::OleColor GradientColor() const;
    void setGradientColor(ux::OleColor colour);
    int GradientMode() const;
    void setGradientMode(int newMode);
    bool ResetDefaultColors() const { return false; }
    void setResetDefaultColors(bool reset);
    int HoverColorLocks() const;
    void setHoverColorLocks(int locks);
    ux::OleColor HoverForeColor() const;
    void setHoverForeColor(ux::OleColor colour);
    ux::OleColor HoverBackColor() const;
    void setHoverBackColor(ux::OleColor colour);

    /// Read-only handles: the surface's and the window's identifying numbers.
    qint32 hDC() const;
    qint32 hwnd() const;

    /// Clears the delay and draws the face.
    void Refresh();
    /// While True nothing is drawn; False ends the delay and draws once.
    void DelayDrawing(bool delay);

    // ---- host pieces: ambient properties, change reports, tag, access keys ----
    bool AmbientUserMode() const;
    void setAmbientUserMode(bool userMode);
    bool AmbientDisplayAsDefault() const;
    void setAmbientDisplayAsDefault(bool isDefault);
    QString AmbientDisplayName() const;
    void setAmbientDisplayName(const QString& name);
    ux::OleColor AmbientBackColor() const;
    void setAmbientBackColor(ux::OleColor colour);
    QString Tag() const;
    void setTag(const QString& text);
    QWidget* Parent() const { return parentWidget(); }
    /// The window's cancel button: Escape anywhere in its window runs its click handling as the
    /// access key does (command mode only). Marking one button clears the mark on the others
    /// of the same window.
    bool Cancel() const;
    void setCancel(bool cancel);
    /// The control's access-key character ("" for none).
    QString AccessKeys() const;
    /// The persistence keys reported through propertyChanged since the last WriteProperties:
    /// what a container has to save. At most one entry per key.
    const QSet<QString>& ChangedKeys() const;
    /// The screen size that gradients compare the control with (defaults to the primary screen).
    QSize ScreenPixels() const;
    void setScreenPixels(QSize size);

    /// The finished face as last handed to the window, and the number of faces drawn.
    const QImage& WindowImage() const;
    int FaceDrawCount() const;
    /// The face's value as the control would draw it now (its surface and layout made for its
    /// size first). Pointers in it refer to the control's own data: valid until it changes.
    void InitFaceOption(ux::FaceOption& option);
    /// Draws the face of a value (as a rule one from InitFaceOption, changed to show another
    /// state) as the control's own: WindowImage() shows it, the window too. Tools and tests
    /// show states this way that the control is not in.
    void DrawFace(const ux::FaceOption& option);
    /// The face for a device of the given pixel ratio: WindowImage() at a ratio of 1, otherwise
    /// the face drawn at device pixels (tagged with the ratio), made again only when the face
    /// or the ratio changes.
    const QImage& DeviceImage(qreal ratio);

signals:
    /// A persisted property changed; key is its persistence key ("Caption", "cBack", ...).
    void propertyChanged(QString key);

    // Notify signals of the properties: the value may have changed.
    void buttonStyleChanged();
    void modeChanged();
    void captionChanged();
    void captionAlignChanged();
    void captionStyleChanged();
    void customClickChanged();
    void buttonShapeChanged();
    void pictureChanged();
    void pictureAlignChanged();
    void enabledChanged();
    void showFocusRectChanged();
    void valueChanged();
    void pictureSizeChanged();
    void mousePointerChanged();
    void mouseIconChanged();
    void fontChanged();
    void fontStyleChanged();
    void foreColorChanged();
    void backColorChanged();
    void gradientColorChanged();
    void gradientModeChanged();
    void hoverColorLocksChanged();
    void hoverForeColorChanged();
    void hoverBackColorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A change of the enabled state that did not come through the Enabled property (a parent
    // window enabled or disabled) redraws the face, so that it shows the state in force.
    void changeEvent(QEvent* event) override;

    // ---- input, hover, option groups, persistence ----
public:
    /// Events. Every argument is passed by reference, so a handler may change it.
signals:
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    void MouseOnButton(bool& OnButton);
    void Click();
    void DoubleClick(qint16& Button);
    void OLECompleteDrag(qint32& Effect);
    void OLEDragDrop(QMimeData*& Data, qint32& Effect, qint16& Button, qint16& Shift, float& X, float& Y);
    void OLEDragOver(QMimeData*& Data, qint32& Effect, qint16& Button, qint16& Shift, float& X, float& Y,
                     qint16& State);
    void OLEGiveFeedback(qint32& Effect, bool& DefaultCursors);
    void OLESetData(QMimeData*& Data, qint16& DataFormat);
    void OLEStartDrag(QMimeData*& Data, qint32& AllowedEffects);

public:
    /// Notifications from the container (ButtonInput.cpp). Qt's events arrive here; a container
    /// or a test may also deliver them directly. Button: 1 left, 2 right, 4 middle; Shift: 1
    /// shift, 2 control, 4 alt; X, Y in pixels of the control.
    void NotifyMouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void NotifyMouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void NotifyMouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void NotifyClick();
    void NotifyDblClick();
    void NotifyKeyDown(qint16 KeyCode, qint16 Shift);
    void NotifyKeyUp(qint16 KeyCode, qint16 Shift);
    void NotifyKeyPress(qint16 KeyAscii);
    void NotifyAccessKeyPress(qint16 KeyAscii);
    void NotifyGotFocus();
    void NotifyAmbientChanged(const QString& name);
    void NotifyShow();
    void NotifyPaint();
    void NotifyOLECompleteDrag(qint32 Effect);
    void NotifyOLEDragDrop(QMimeData* Data, qint32 Effect, qint16 Button, qint16 Shift, float X, float Y);
    void NotifyOLEDragOver(QMimeData* Data, qint32 Effect, qint16 Button, qint16 Shift, float X, float Y,
                           qint16 State);
    void NotifyOLEGiveFeedback(qint32 Effect, bool DefaultCursors);
    void NotifyOLESetData(QMimeData* Data, qint16 DataFormat);
    void NotifyOLEStartDrag(QMimeData* Data, qint32 AllowedEffects);

    /// Persistence (ButtonPersistence.cpp): a new instance on a design, loading a saved one
    /// (false when a key could not be read; the rest of loading is then skipped), saving.
    void InitProperties();
    bool ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The state and the procedures behind this interface (uxButtons_H_p.h), made once per
    // button. The private class reaches it for its get(), as Qt's own private classes do.
    friend class uxButtons_HPrivate;
    std::unique_ptr<uxButtons_HPrivate> d;
};
