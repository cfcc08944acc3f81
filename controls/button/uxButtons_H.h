#pragma once
// The owner-drawn button control. It renders its whole face into an off-screen surface
// (DrawButton) and copies that surface to the window; paintEvent only shows the copy.
//
// Files: uxButtons_H.cpp (state, host pieces, properties), ButtonColors.cpp (colours, fonts,
// caches), ButtonPipeline.cpp (redraw pipeline, surface, resize, the face's value),
// ButtonLayout.cpp (caption and picture layout), ButtonShapes.cpp (window shape),
// ButtonPicture.cpp (the picture's keyed copy). The face itself is drawn from a value in face/
// (FaceOption, Face.h), which knows nothing of the widget. Input, hover, option groups,
// arrow-key navigation, persistence and the accessibility interface live in their own files.

#include "controls/button/ButtonTypes.h"
#include "controls/button/DeviceFace.h"
#include "controls/button/face/FaceCanvas.h"
#include "controls/button/face/FaceOption.h"
#include "controls/button/PropertyBag.h"
#include "controls/button/modUxTimer.h"
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"
#include "platform/raster/text/TextLayout.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <span>
#include <vector>


class QMimeData;
class QPainter;
namespace optiongroups {
enum class Action : int;
}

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
    int ButtonStyle() const { return buttonStyle; }
    void setButtonStyle(int style);
    int Mode() const { return mode; }
    void setMode(int newMode);
    QString Caption() const { return caption; }
    void setCaption(const QString& text);
    int CaptionAlign() const { return captionAlign; }
    void setCaptionAlign(int align);
    int CaptionStyle() const { return captionStyle; }
    void setCaptionStyle(int style);
    int CustomClick() const { return customClick; }
    void setCustomClick(int click);
    int ButtonShape() const { return buttonShape; }
    void setButtonShape(int shape);
    ux::Picture Picture() const { return picture; }
    void setPicture(ux::Picture newPicture);
    /// Picture and MouseIcon as pixmaps, for forms and property editors; a null pixmap is none.
    /// A pixmap set here is taken as a bitmap (Picture) or an icon (MouseIcon).
    QPixmap PicturePixmap() const;
    void setPicturePixmap(const QPixmap& pixmap);
    QPixmap MouseIconPixmap() const;
    void setMouseIconPixmap(const QPixmap& pixmap);
    int PictureAlign() const { return pictureAlign; }
    void setPictureAlign(int align);
    /// The control's own Enabled, whatever its parent window's state.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool enabled);
    bool ShowFocusRect() const { return showFocusRect; }
    void setShowFocusRect(bool show);
    bool Value() const { return value; }
    void setValue(bool newValue);
    int PictureSize();
    void setPictureSize(int size);
    int MousePointer() const { return hostMousePointer; }
    /// Returns false (an overflow; nothing changes) for a value outside the 16-bit range.
    bool setMousePointer(int pointer);
    ux::Picture MouseIcon() const { return hostMouseIcon; }
    void setMouseIcon(ux::Picture icon);
    QFont Font() const { return hostFont; }
    void setFont(const QFont& font);
    int FontStyle() const;
    void setFontStyle(int style);
    ux::OleColor ForeColor() const { return hostForeColor; }
    void setForeColor(ux::OleColor colour);
    ux::OleColor BackColor() const { return backColor; }
    void setBackColor(ux::OleColor colour);
    ux::OleColor GradientColor() const { return gradientColor; }
    void setGradientColor(ux::OleColor colour);
    int GradientMode() const { return gradientMode; }
    void setGradientMode(int newMode);
    bool ResetDefaultColors() const { return false; }
    void setResetDefaultColors(bool reset);
    int HoverColorLocks() const { return hoverColorLocks; }
    void setHoverColorLocks(int locks);
    ux::OleColor HoverForeColor() const { return hoverForeColor; }
    void setHoverForeColor(ux::OleColor colour);
    ux::OleColor HoverBackColor() const { return hoverBackColor; }
    void setHoverBackColor(ux::OleColor colour);

    /// Read-only handles: the surface's and the window's identifying numbers.
    qint32 hDC() const;
    qint32 hwnd() const;

    /// Clears the delay and draws the face.
    void Refresh();
    /// While True nothing is drawn; False ends the delay and draws once.
    void DelayDrawing(bool delay);

    // ---- host pieces: ambient properties, change reports, tag, access keys ----
    bool AmbientUserMode() const { return ambientUserMode; }
    void setAmbientUserMode(bool userMode) { ambientUserMode = userMode; }
    bool AmbientDisplayAsDefault() const { return ambientDisplayAsDefault; }
    void setAmbientDisplayAsDefault(bool isDefault) { ambientDisplayAsDefault = isDefault; }
    QString AmbientDisplayName() const;
    void setAmbientDisplayName(const QString& name) { ambientDisplayName = name; }
    ux::OleColor AmbientBackColor() const { return ambientBackColor; }
    void setAmbientBackColor(ux::OleColor colour) { ambientBackColor = colour; }
    QString Tag() const { return tag; }
    void setTag(const QString& text) { tag = text; }
    QWidget* Parent() const { return parentWidget(); }
    /// The window's cancel button: Escape anywhere in its window runs its click handling as the
    /// access key does (command mode only). Marking one button clears the mark on the others
    /// of the same window.
    bool Cancel() const { return cancelButton; }
    void setCancel(bool cancel);
    /// The control's access-key character ("" for none).
    QString AccessKeys() const { return accessKeys; }
    /// The persistence keys reported through propertyChanged since the last WriteProperties:
    /// what a container has to save. At most one entry per key.
    const QSet<QString>& ChangedKeys() const { return changedKeys; }
    /// The screen size that gradients compare the control with (defaults to the primary screen).
    QSize ScreenPixels() const { return screenPixels; }
    void setScreenPixels(QSize size) { screenPixels = size; }

    /// The finished face as last handed to the window, and the number of faces drawn.
    const QImage& WindowImage() const
    {
        return windowShowsSurface ? surfaceDC->bitmap().image() : windowDC.bitmap().image();
    }
    int FaceDrawCount() const { return faceDrawCount; }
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
    friend struct uxBehaviourProbe;  // tests read the run-time state through this
    friend class uxButtonsAccessible;  // the accessibility interface reads the state and clicks
    friend void modUxTimer::HoverTimerProc(QWidget*, quint32, quintptr, quint32);

    // hover (ButtonHover.cpp)
    void StartHover(qint16 button);
    void CheckHoverLeave(quintptr timerId);
    // input set-up done once: mouse tracking and the access-key shortcut
    void EnsureInputSetUp();
    void UpdateAccessKeyShortcut();
    void RecordContainer();
    // The parent changed: the button leaves the option group of its old container and joins
    // the one of its new container, whose arrow keys then move the focus.
    void ContainerChanged();
    // The click handling as the access key runs it (the accessible default action too).
    void ClickAsAccessKey();
    // Tells assistive technology that the named states changed (Qt announces Enabled itself).
    void AnnounceStates(bool checked, bool pressed);

    // The option-group slot this button holds, released when the instance ends so that the
    // group never reaches a destroyed button.
    struct OptionSlot {
        qint32 container = 0;  // handle of the container window holding the slot, 0 for none
        quintptr self = 0;     // what the slot holds for this button
        ~OptionSlot();
    };
    OptionSlot optionSlot;
    int accessKeyShortcut = 0;      // id of the grabbed access-key shortcut, 0 for none
    int cancelShortcut = 0;         // id of the grabbed Escape shortcut, 0 for none
    bool cancelButton = false;
    bool inputSetUp = false;
    bool releaseEndsDoubleClick = false;  // the release after a double click makes no Click
    // ---- end of input, hover, option groups, persistence ----

private:
    friend struct uxButtonsProbe;  // tests read the painting state through this
    friend struct uxShapesProbe;   // tests read the shape and picture state through this

    // Option-button registry on the container (defined with the option groups): one action of
    // OptionGroups.h on this button's group.
    bool OptionToggle(optiongroups::Action action);

    // The persisted keys as one table (ButtonPersistence.cpp): how each is read and written.
    struct PersistedKey;
    static constexpr std::size_t kPersistedKeyCount = 23;
    static std::span<const PersistedKey> PersistedKeys();

    // Design-mode message box (information icon); nothing at run time.
    void ShowDesignMessage(const QString& text, const QString& title = QString());
    void ReportChange(const QString& key);
    // The caption's access key, layout, drawing and reports, also for a caption that loading
    // stored without its setter.
    void ApplyCaption(const QString& text);
    // Emits the notify signals of the properties that the persistence key stands for.
    void NotifyPropertiesOf(const QString& key);
    // Emits every notify signal (after loading, which stores values without their setters).
    void NotifyAllProperties();
    bool PressedLook() const;
    void ApplyMousePointer();

    // colours, fonts, drawing tools (ButtonColors.cpp)
    ux::RgbValue TranslateColor(ux::OleColor colour) const;
    void UpdateCache(const QString& what);

    // redraw pipeline (ButtonPipeline.cpp)
    void DrawButton();
    // The face's value from the control's state; the picture's keyed copy made first when a
    // face is to show it.
    void FillFaceOption(ux::FaceOption& option) const;
    void EnsureKeyedPicture();
    void UpdateSurface(bool create);
    // Copies the face into the paint's image straight where the paint allows it (see there);
    // false when it has to be drawn by the painter.
    bool CopyFace(QPainter& painter, const QImage& face);
    // Shows the face for a paint that needs no painter of its own (see there); false when the
    // paint has to open one.
    bool ShowFaceWithoutPainter(const QPaintEvent& event);
    // Gives the window a copy of the face it shows, when it still shows the surface's own pixels.
    void KeepWindowPixels();
    // Moves the button by its CustomClick offset when it is pressed and back when released;
    // true when it has just moved for a press (its face is then drawn by a queued redraw).
    bool MoveOnClick();
    // The resize handling: new surface bitmap, then reshape, relayout and redraw.
    void HandleResize();
    // Makes the surface match the control's size when no resize notification has done so yet
    // (a control drawn before it was ever shown): surface, reshape, relayout, no redraw.
    void SyncSurfaceSize();
    int InnerWidth() const { return width(); }
    int InnerHeight() const { return height(); }

    // layout (ButtonLayout.cpp)
    void CalcLayout(bool& rebuildImage);
    void Relayout(bool withPicture = false);
    void FitPictureSize(int boxWidth, int boxHeight, int& fitWidth, int& fitHeight) const;

    // window shape and clip regions (ButtonShapes.cpp)
    void BuildShape();
    // the picture's keyed copy (ButtonPicture.cpp): the cached copy stretched to width x height
    // with its key colour made exact; with a region, also the picture's key-coloured runs cut
    // out of it and the clip regions built one and two pixels inside them.
    void PrepareImage(int width, int height, raster::Region* region = nullptr);

    // the face at device pixels (ButtonDeviceFace.cpp): the caption and picture drawn at the
    // device's pixels where the face noted them.
    void DrawDeviceContent(raster::Surface& device, const std::vector<ux::FaceNotes::Content>& content,
                           const std::vector<int>& xs, const std::vector<int>& ys, qreal ratio);
    void DrawDevicePicture(raster::Surface& device, const raster::Rect& rect);

    // ---- state (defaults of a new instance) ----
    QString caption;
    int captionAlign = ux::AlignCenter;
    int captionStyle = ux::CaptionFlat;
    int buttonStyle = ux::StyleClassic;
    quint16 stateFlags = 0;
    int buttonShape = ux::ShapeRectangle;
    bool showFocusRect = true;
    ux::OleColor hoverBackColor = ux::kSysButtonFace;
    ux::OleColor hoverForeColor = ux::kSysButtonText;
    int hoverColorLocks = ux::LockNone;
    int gradientMode = ux::GradientNone;
    ux::OleColor gradientColor = 0;
    int mode = ux::ModeCommand;
    bool value = false;
    int customClick = ux::ClickNormal;
    ux::Picture picture;
    int pictureAlign = ux::PictureLeftEdge;
    qint16 pictureSizePixels = 0;
    qint32 pictureWidth = 0;
    qint32 pictureHeight = 0;
    qint32 pictureIsIcon = 0;
    bool delayDrawing = false;
    ux::OleColor backColor = ux::kSysButtonFace;
    qint16 lastMouseButton = 0;
    bool isHovering = false;
    ux::RgbValue containerBackColor = 0;
    bool pressedLook = false;
    qint32 containerWindow = 0;

    // ---- host pieces ----
    bool ambientUserMode = true;
    bool ambientDisplayAsDefault = false;
    QString ambientDisplayName;
    ux::OleColor ambientBackColor = ux::kSysButtonFace;
    ux::OleColor hostForeColor = ux::kSysButtonText;
    QFont hostFont;
    qint16 hostMousePointer = 0;
    ux::Picture hostMouseIcon;
    QString tag;
    QString accessKeys;
    mutable QSet<QString> changedKeys;  // emptied by WriteProperties
    QSize screenPixels;

    // ---- painting ----
    std::unique_ptr<raster::Surface> surfaceDC;   // the off-screen surface, made at the first resize
    bool surfaceHasBitmap = false;                 // a bitmap of the current size is selected
    bool surfaceHasFont = false;                   // the control's own font is selected
    std::unique_ptr<raster::Region> innerRegion;   // clip 2 pixels inside the shape; none for rectangles
    std::unique_ptr<raster::Region> outerRegion;   // clip 1 pixel inside the shape; none for rectangles
    int shapeLeftInset = 0;                        // x of the face's bottom-left corner
    int shapeRightEdge = 0;                        // x of the face's top-right corner
    ux::RectL captionRect;
    ux::RectL pictureRect;
    ux::RgbValue faceColor = 0;
    ux::RgbValue faceShadeColor = 0;
    ux::RgbValue hoverFaceColor = 0;
    ux::RgbValue faceLightColor = 0;
    QImage imageCache;                             // the picture stretched, key colour exact; none for icons
    raster::Region windowRegion;                   // the window's shape as applied to the widget
    ux::FaceCaches faceCaches;                     // gradient ramp, shading and caption layout, kept between faces
    raster::Surface windowDC;                      // the window's pixels: the copied face and shape frames
    bool windowShowsSurface = false;               // the window shows the surface itself (no copy taken)
    int faceDrawCount = 0;
    bool settingEnabled = false;                   // inside the Enabled property's own change
    bool faceAwaitingPaint = false;                // a drawn face waits for its paint event
    bool paintingFace = false;                     // a paint of the whole button is drawing the face itself
    std::unique_ptr<ux::DeviceFace> deviceFace;    // the face at device pixels, made when first asked for
};
