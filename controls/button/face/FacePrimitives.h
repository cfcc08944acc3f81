#pragma once
// The drawing steps that every face style shares, as free functions of the face's value and
// its canvas: drawing tools, edge rings, caption, focus, background, gradient, pictures, and
// the steps of the renderer frame that most styles take unchanged.

#include "controls/button/face/FaceCanvas.h"
#include "controls/button/face/FaceOption.h"

namespace ux::face {

// ---- drawing tools (FaceTools.cpp) ----

/// What a colour is selected as: the fill brush, the outline pen, or the text colour.
enum class PenKind { Brush, Pen, Text };

/// Selects a colour into the surface as brush (with alsoPen, also as pen), pen or text colour
/// (a text colour is first resolved from an OLE colour).
void selectColour(FaceCanvas& canvas, PenKind kind, qint32 colour, bool alsoPen = false, int penWidth = 1,
                  int penStyle = 0);
/// A filled rectangle, its pen and brush both in the fill colour (one even block).
void drawRect(FaceCanvas& canvas, int x1, int y1, int x2, int y2, RgbValue fillColor);
void setFacePixel(FaceCanvas& canvas, int x, int y, RgbValue colour);

// ---- edges (FaceEdges.cpp) ----

/// The ring points of the face's size and shape.
EdgePoints edgePoints(const FaceOption& option);
/// Draws the three rings, inner first, each side in its colour; a non-negative outerPenStyle
/// is the pen style of the outer ring.
void drawEdges(const FaceOption& option, FaceCanvas& canvas, const EdgeColours& colours, int outerPenStyle);

// ---- caption (FaceCaption.cpp) ----

/// Lays the caption out (cached) for the surface's font, its alignment and a wrapping width.
void prepareCaptionLayout(const FaceOption& option, FaceCanvas& canvas, int width);
/// Picture and caption in their state colours and effects; content moves a pixel down (and
/// right on straight-sided shapes) with shiftContent or while pressed. textColour is the
/// style's caption colour (negative for none), hoverText the caption colour while hovered.
void drawCaption(const FaceOption& option, FaceCanvas& canvas, RgbValue fill, qint32 textColour, bool shiftContent,
                 bool noDisabledShade, RgbValue hoverText);
inline void drawCaption(const FaceOption& option, FaceCanvas& canvas, RgbValue fill, qint32 textColour,
                        bool shiftContent, bool noDisabledShade)
{
    drawCaption(option, canvas, fill, textColour, shiftContent, noDisabledShade, option.hoverForeColor);
}

/// Notes a picture drawing for the device's pass (FaceCanvas::notes); false when there is none.
bool notePicture(FaceCanvas& canvas, const RectL& rect);

// ---- focus (FaceFocus.cpp) ----

/// The default look's focus indication: dotted (or solid) round the face or round the content.
void drawFocus(const FaceOption& option, FaceCanvas& canvas, qint32 outlineColour, bool solidOutline,
               bool aroundContent);

// ---- background and gradient (FaceBackground.cpp) ----

/// The face's look from its state, before a style makes its own of it.
enum class FaceLook { Normal = 0, DefaultLook = 1, Pressed = 2 };

struct Background {
    RedrawLevel level = RedrawLevel::FaceOnly;
    FaceLook look = FaceLook::Normal;
};

/// The shape's sunken or framed ring and the clip for the face, then the face's fill, gradient
/// or shading. A negative gradient colour is the fill; a negative hover colour too.
Background drawBackground(const FaceOption& option, FaceCanvas& canvas, RgbValue fill, qint32 gradientColour,
                          qint32 hoverColour);
/// A gradient over the whole surface in the given direction (a GradientMode).
void drawGradient(const FaceOption& option, FaceCanvas& canvas, RgbValue fromColor, RgbValue toColor,
                  int gradientMode);

// ---- pictures (FacePicture.cpp) ----

/// The picture at its place, transparent by its key colour (greyed when disabled).
void drawPicture(const FaceOption& option, FaceCanvas& canvas, const RectL& where);
/// Draws a bitmap with its top-left colour transparent, stretched to drawWidth x drawHeight
/// (shrunk into destRect keeping its proportions when it does not fit). A zero right or bottom
/// of a rectangle asks for the default size, which is written back.
void drawTransparentBitmap(raster::Surface& dest, RectL& destRect, const QImage& source, RectL& sourceRect,
                           int& drawWidth, int& drawHeight);

// ---- the renderer frame (FaceFrame.cpp) ----

/// Latched: a check or option button held down, or a set value.
bool isLatched(const FaceOption& option);
/// The fill of a face: the light face colour for a set check or option button.
RgbValue frameFillColor(const FaceOption& option);
/// The fill of a face that shows a press by its colour: the shade colour while a command button
/// is pressed, otherwise the frame's fill.
RgbValue pressedFillColor(const FaceOption& option);
/// Fill, background and the common caption call, with what the background reports.
struct FrameStart {
    Background background;
    RgbValue fill = 0;
    qint32 captionColour = -1;
};
FrameStart frameStart(const FaceOption& option, FaceCanvas& canvas);
/// A latched button takes a black focus outline; a slanted one that is not latched a shade of
/// its fill. Answers whether the button is latched.
bool frameFocusColour(const FaceOption& option, RgbValue fill, qint32& captionColour);
/// The outline the redraw draws on the window: black for picture-cut shapes and an outlined
/// oval while hovered or pressed; other shapes get none.
void frameClosingRule(const FaceOption& option, FaceResult& result);

/// The face of the four ring styles (classic, framed bevel, thin edge, soft bevel): the frame's
/// start; for rectangles and slants the three edge rings, whose colours rings(start, colours)
/// chooses (it may set the focus colour through start); then the outline and the focus.
template <typename Rings>
FaceResult drawRingFace(const FaceOption& option, FaceCanvas& canvas, Rings rings)
{
    FrameStart start = frameStart(option, canvas);
    FaceResult result{start.background.level};
    EdgeColours colours;
    if (option.shape <= ShapeSlantBoth) {
        rings(start, colours);
        drawEdges(option, canvas, colours, -1);
    }
    result.outlineColour = colours.outer[SideBottom];
    frameClosingRule(option, result);
    drawFocus(option, canvas, start.captionColour, option.value, false);
    return result;
}

}  // namespace ux::face
