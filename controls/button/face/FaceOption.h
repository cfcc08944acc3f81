#pragma once
// Everything that reaches a button's face, as one value: the properties that decide the look,
// the state the button is in, the colours resolved to RGB, the geometry worked out by the
// layout and the shapes, and the device pixel ratio. The face is drawn from this value alone
// (Face.h); the control fills it from its own state before each drawing, and a tool or a test
// may fill one by hand. Pointers refer to data the filler keeps alive while the face is drawn.

#include "controls/button/ButtonTypes.h"
#include "platform/raster/Font.h"
#include "platform/raster/Region.h"

#include <QString>
#include <QSize>
#include <QtGlobal>

#include <array>

namespace ux {

struct FaceOption {
    // ---- properties ----
    int style = StyleClassic;            // ButtonStyle
    int shape = ShapeRectangle;          // ButtonShape
    int mode = ModeCommand;              // Mode
    QString caption;                     // "||" breaks a line
    int captionAlign = AlignCenter;      // CaptionAlign
    int captionStyle = CaptionFlat;      // CaptionStyle
    int gradientMode = GradientNone;     // GradientMode
    int customClick = ClickNormal;       // CustomClick
    bool showFocusRect = true;
    // The colour properties as set (OLE colours): some looks compare them as they stand.
    OleColor foreColorSetting = kSysButtonText;
    OleColor gradientColorSetting = 0;
    OleColor hoverForeColorSetting = kSysButtonText;
    OleColor hoverBackColorSetting = kSysButtonFace;

    // ---- the picture ----
    const PictureData* picture = nullptr;  // none: no picture
    bool pictureIsIcon = false;            // icons carry their own mask and are drawn directly
    int pictureWidth = 0;                  // the picture's own size
    int pictureHeight = 0;
    // The bitmap stretched to its place with its key colour made exact (null for icons, or
    // when it could not be made).
    const QImage* keyedPicture = nullptr;

    // ---- state ----
    bool enabled = true;
    bool value = false;
    bool hovering = false;        // the pointer is over the button
    bool pressed = false;         // held down with the pointer over it (the pressed look)
    bool pressLatched = false;    // a press that a check or option button shows until released
    bool designing = false;       // the container's design is being edited
    quint16 stateFlags = 0;       // StateFlag bits: default look, button down, hover look

    // ---- colours, as RGB ----
    RgbValue faceColor = 0;
    RgbValue faceShadeColor = 0;
    RgbValue hoverFaceColor = 0;
    RgbValue faceLightColor = 0;
    RgbValue foreColor = 0;
    RgbValue backColor = 0;
    RgbValue gradientColor = 0;
    RgbValue hoverForeColor = 0;
    RgbValue containerBackColor = 0;

    // ---- geometry ----
    int width = 0;
    int height = 0;
    RectL captionRect{};
    RectL pictureRect{};
    int shapeLeftInset = 0;    // x of the face's bottom-left corner
    int shapeRightEdge = 0;    // x of the face's top-right corner
    const raster::Region* windowRegion = nullptr;  // the window's shape
    const raster::Region* outerRegion = nullptr;   // 1 pixel inside the shape; none for rectangles
    const raster::Region* innerRegion = nullptr;   // 2 pixels inside the shape; none for rectangles
    QSize screenPixels;         // what gradients compare the control's size with
    qreal devicePixelRatio = 1;
    // The caption's font, for a surface of one's own (prepareFaceSurface); the control's
    // surface already holds it.
    const raster::Font* font = nullptr;

    bool hasDefaultLook() const { return (stateFlags & StateDefaultLook) != 0; }
    bool isSlanted() const { return shape >= ShapeSlantLeft && shape <= ShapeSlantBoth; }
    bool isOval() const { return shape >= ShapeOvalShaded && shape <= ShapeOvalOutlined; }
    bool isCutFromPicture() const { return shape == ShapeCustom || shape == ShapeCustomShaded; }
};

/// What a redraw has to do after the face is drawn: nothing at all (the face was not drawn),
/// only show the face, or show it with the shape's outline drawn on the window.
enum class RedrawLevel { Nothing, FaceOnly, FaceAndOutline };

/// The sides of an edge ring, in the order they are drawn.
enum EdgeSide : int { SideLeft = 0, SideTop = 1, SideRight = 2, SideBottom = 3 };

/// The colours of the three edge rings, each indexed by EdgeSide: inner (2 pixels in), middle
/// (1 pixel in), outer (the edge). A negative colour leaves that side undrawn.
struct EdgeColours {
    using Ring = std::array<qint32, 4>;
    Ring inner{};
    Ring middle{};
    Ring outer{};

    // Sets the left and top sides of a ring, and its right and bottom sides.
    static void set(Ring& ring, qint32 topLeft, qint32 bottomRight)
    {
        ring[SideLeft] = ring[SideTop] = topLeft;
        ring[SideRight] = ring[SideBottom] = bottomRight;
    }
    static void setAll(Ring& ring, qint32 colour) { set(ring, colour, colour); }
};

/// The ring points of the edges: inner ring 0 to 4, middle 5 to 9, outer 10 to 14, then the
/// end of the outer bottom's closing row.
using EdgePoints = std::array<PointL, 16>;

/// What drawing a face reports to the redraw: what it has to do, and the colour of the shape's
/// outline on the window.
struct FaceResult {
    RedrawLevel level = RedrawLevel::FaceOnly;
    RgbValue outlineColour = 0;
};

}  // namespace ux
