#pragma once
// The button control's private part: its state and the procedures that work on it. Only the
// control's own sources, its accessibility interface, the hover timer and tests include this;
// a user of the control sees uxButtons_H.h alone.
//
// The procedures keep their places: hover in ButtonHover.cpp, input set-up in ButtonInput.cpp,
// persistence in ButtonPersistence.cpp, colours in ButtonColors.cpp, the redraw pipeline in
// ButtonPipeline.cpp, layout in ButtonLayout.cpp, shapes in ButtonShapes.cpp, the picture's
// keyed copy in ButtonPicture.cpp, the face at device pixels in ButtonDeviceFace.cpp, the
// option groups in OptionGroups.cpp.

#include "controls/button/ButtonTypes.h"
#include "controls/button/DeviceFace.h"
#include "controls/button/face/FaceCanvas.h"
#include "controls/button/face/FaceOption.h"
#include "controls/button/uxButtons_H.h"
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"

#include <QFont>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

#include <memory>
#include <span>
#include <vector>

class QPainter;
class QPaintEvent;
class PropertyBag;
namespace optiongroups {
enum class Action : int;
}

class uxButtons_HPrivate {
public:
    explicit uxButtons_HPrivate(uxButtons_H* owner) : q(owner) {}
    uxButtons_HPrivate(const uxButtons_HPrivate&) = delete;
    uxButtons_HPrivate& operator=(const uxButtons_HPrivate&) = delete;

    // The private part of a button, for the control's own helpers and for tests.
    static uxButtons_HPrivate& get(uxButtons_H& button) { return *button.d; }
    static const uxButtons_HPrivate& get(const uxButtons_H& button) { return *button.d; }

    uxButtons_H* const q;  // the widget this is the state of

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
    int InnerWidth() const { return q->width(); }
    int InnerHeight() const { return q->height(); }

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
