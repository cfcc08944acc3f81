// The six styles whose own renderers are still to come draw a plain raised face: the frame's
// fill, caption and focus with a two-ring bevel (white and light grey at top-left, dark grey
// and grey at bottom-right), swapped while pressed or latched.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"

using namespace ux;

void uxButtons_H::DrawFallbackFace(EdgePointArray& points, EdgeColorArray& colours, int& faceState, int& redrawLevel)
{
    // Repeats the steps of FrameStart inline; a redrawLevel of 0 from DrawBackground means nothing
    // is to be drawn, so the face stops before caption, edges and focus.
    RgbValue fill = FrameFillColor();
    qint32 gradient = TranslateColor(gradientColor);
    qint32 hover = hoverFaceColor;
    DrawBackground(fill, faceState, redrawLevel, gradient, hover);
    if (redrawLevel == 0)
        return;
    qint32 captionColour = -1;
    FrameCaption(fill, captionColour);

    // Only straight and slanted shapes get ring edges; oval and custom shapes go straight to the
    // closing rule and focus.
    if (buttonShape <= ShapeSlantBoth) {
        // The inner ring (entries 1 to 4) is set to -1, the value the classic renderer names skip,
        // so only the middle and outer rings show.
        for (int i = 1; i <= 4; ++i)
            colours[std::size_t(i)] = -1;
        // A latched button is forced to faceState 2 so that it draws sunken, and takes a black
        // focus colour.
        if (IsLatched()) {
            captionColour = 0;
            faceState = 2;
        } else if (buttonShape >= ShapeSlantLeft) {
            captionColour = ShiftColor(fill, -48);
        }
        // Sunken when DrawBackground reported pressed (2) or the button is latched; then every
        // ring's top-left and bottom-right colours swap.
        const bool sunken = faceState == 2;
        const RgbValue light = 0xFFFFFF, soft = rgb(227, 227, 227), shadow = 0x808080, dark = rgb(64, 64, 64);
        colours[5] = colours[6] = sunken ? shadow : soft;
        colours[7] = colours[8] = sunken ? soft : shadow;
        colours[9] = colours[10] = sunken ? dark : light;
        colours[11] = colours[12] = sunken ? light : dark;
        DrawEdges(points, colours, -1);
    }
    FrameClosingRule(colours, redrawLevel);
    bool around = false;
    DrawFocus(captionColour, value, around, points);
}

// Each of these six styles hands its arguments straight to the fallback face.
void uxButtons_H::DrawClassicFace(EdgePointArray& p, EdgeColorArray& c, int& s, int& l) { DrawFallbackFace(p, c, s, l); }
void uxButtons_H::DrawFramedBevelFace(EdgePointArray& p, EdgeColorArray& c, int& s, int& l) { DrawFallbackFace(p, c, s, l); }
void uxButtons_H::DrawRoundedBlueFace(EdgePointArray& p, EdgeColorArray& c, int& s, int& l) { DrawFallbackFace(p, c, s, l); }
void uxButtons_H::DrawFlatFace(EdgePointArray& p, EdgeColorArray& c, int& s, int& l) { DrawFallbackFace(p, c, s, l); }
void uxButtons_H::DrawSoftBevelFace(EdgePointArray& p, EdgeColorArray& c, int& s, int& l) { DrawFallbackFace(p, c, s, l); }
void uxButtons_H::DrawRoundedBlackFace(EdgePointArray& p, EdgeColorArray& c, int& s, int& l) { DrawFallbackFace(p, c, s, l); }
