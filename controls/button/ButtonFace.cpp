// Face primitives shared by every style: the edge rings, the caption with its state colours
// and effects, the focus indication, and the steps of the renderer frame that the styles share.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"
#include "platform/raster/Painter.h"
#include "platform/raster/Text.h"
#include "platform/raster/TextLayout.h"

using namespace ux;

void uxButtons_H::DrawEdges(EdgePointArray& p, EdgeColorArray& colours, int outerPenStyle)
{
    const int W = InnerWidth();
    const int H = InnerHeight();
    const int L = shapeLeftInset;
    const int R = shapeRightEdge;
    const int sx = (buttonShape == ShapeSlantLeft || buttonShape == ShapeSlantBoth) ? 1 : 0;
    const int sy = (buttonShape == ShapeSlantRight || buttonShape == ShapeSlantBoth) ? 1 : 0;

    // Inner ring (2 pixels in), middle ring (1 pixel in), outer ring (the edge): bottom-left,
    // top-left, top-right, bottom-right, and bottom-left again one pixel further left.
    p[0] = {L + 2 - 4 * sx, H - 3};
    p[1] = {2 + 2 * sx, 2};
    p[2] = {R - 3 + 3 * sy, 2};
    p[3] = {W - 3 - 3 * sy, H - 3};
    p[4] = {L + 1 - 4 * sx, H - 3};
    p[5] = {p[0].x + sx - 1, p[0].y + 1};
    p[6] = {p[1].x - sx - 1, p[1].y - 1};
    p[7] = {p[2].x + 1 - sy, p[2].y - 1};
    p[8] = {p[3].x + sy + 1, p[3].y + 1};
    p[9] = {p[4].x - 1, p[4].y + 1};
    p[10] = {L - sx, H - 1 + sx};
    p[11] = {0, 0};
    p[12] = {R - 1 + sy, 0};
    p[13] = {W - 1, H - 1 + sy};
    p[14] = {L - 1 - 2 * sx, H - 1};

    // Sides left, top, right, bottom; inner ring first. A pen is made only when the colour
    // changes, so a later side of the same colour keeps the pen (and style) already selected.
    // Sides that follow on from each other in the same pen are drawn as one polyline: the same
    // pixels as one call per side, as every segment leaves out its last point either way. A
    // dashed or dotted pen would carry its pattern across the corners, so its sides stay apart.
    std::array<raster::Point, 17> run{};
    std::size_t runLength = 0;
    auto flush = [&] {
        if (runLength >= 2)
            raster::polyline(*surfaceDC, std::span<const raster::Point>(run.data(), runLength));
        runLength = 0;
    };
    auto side = [&](raster::Point from, raster::Point to) {
        if (runLength > 0 && !(run[runLength - 1] == from))
            flush();
        if (runLength == 0)
            run[runLength++] = from;
        run[runLength++] = to;
        const raster::Pen& pen = surfaceDC->pen();
        const bool patterned = pen.width <= 1 && pen.style != raster::PenStyle::Solid &&
                               pen.style != raster::PenStyle::InsideFrame && pen.style != raster::PenStyle::Null;
        if (patterned)
            flush();
    };
    int penStyle = 0;
    qint32 lastColour = -1;
    for (int j = 0; j <= 13; ++j) {
        if (j == 4 || j == 9)
            continue;
        const int k = j <= 3 ? j + 1 : (j <= 8 ? j : j - 1);
        if (j >= 9 && outerPenStyle >= 0)
            penStyle = outerPenStyle;
        const qint32 colour = colours[std::size_t(k)];
        if (colour < 0)
            continue;
        if (colour != lastColour) {
            flush();
            SetPenBrush(true, 1, colour, false, 1, penStyle);
        }
        side(p[std::size_t(j)], p[std::size_t(j + 1)]);
        lastColour = colour;
    }
    // The outer bottom once more as one straight row (right-slanted shapes start it lower), with
    // the outer bottom side's pen, still selected; a skipped side gets no closing row either.
    p[15] = {W - 1, H - 1};
    if (W != sy && colours[12] >= 0)
        side(p[14], p[15]);
    flush();
}

void uxButtons_H::PrepareCaptionLayout(int width)
{
    // The caption's lines and glyphs are laid out once and kept until the caption, the font,
    // the alignment or the width changes; measuring and drawing share them.
    if (caption != captionLayoutSource) {
        captionLayoutSource = caption;
        captionLayoutText = caption;
        captionLayoutText.replace(QLatin1String("||"), QLatin1String("\r\n"));
    }
    unsigned format = raster::dt::Center;
    if (captionAlign == AlignLeft)
        format = raster::dt::Left;
    else if (captionAlign == AlignRight)
        format = raster::dt::Right;
    captionLayout.prepare(surfaceDC->font(), captionLayoutText, format | raster::dt::WordBreak, width);
}

void uxButtons_H::DrawCaptionText(const ux::RectL& rect)
{
    if (DeferContent(DeviceFace::Content::Caption, rect))
        return;
    PrepareCaptionLayout(rect.width());
    captionLayout.draw(*surfaceDC, rect);
}

void uxButtons_H::DrawCaption(ux::RgbValue& fillColor, qint32& textColor, bool shiftContent, bool& noDisabledShade)
{
    RectL cap = captionRect;
    RectL pic = pictureRect;
    const bool pressed = PressedLook();
    if ((shiftContent || pressed) && buttonStyle != StyleHighlightFrame) {
        const int dx = buttonShape <= ShapeSlantBoth ? 1 : 0;
        cap.translate(dx, 1);
        pic.translate(dx, 1);
    }
    if (!(value && buttonShape >= ShapeCustom))
        DrawPicture(pic);
    if (caption.isEmpty() || (buttonShape > ShapeOvalShaded && !value))
        return;

    const bool enabled = isEnabled();
    qint32 colour = 0;
    if (!enabled) {
        if (textColor >= 0 && gradientMode == GradientNone) {
            colour = textColor;
        } else {
            colour = 0xFFFFFF;
            cap.translate(1, 1);
            noDisabledShade = false;
        }
    } else {
        if (isHovering && !pressed)
            colour = TranslateColor(hoverForeColor);
        else if (!value && gradientMode != GradientNone)
            colour = TranslateColor(hostForeColor);
        else if (buttonStyle == StyleRoundedBlack)
            colour = textColor;
        else
            colour = TranslateColor(hostForeColor);
        if (captionStyle != CaptionFlat) {
            // One shade copy a pixel up-left and the other a pixel down-right of the main text.
            const int d = captionStyle == CaptionRaised ? 40 : -40;
            SetPenBrush(true, 2, ShiftColor(fillColor, d));
            cap.translate(-1, 0);
            DrawCaptionText(cap);
            SetPenBrush(true, 2, ShiftColor(fillColor, -d));
            cap.translate(2, 2);
            DrawCaptionText(cap);
            cap.translate(-1, -1);
        }
    }
    SetPenBrush(true, 2, colour);
    DrawCaptionText(cap);
    if (!enabled && !noDisabledShade) {
        SetPenBrush(true, 2, 0x808080);
        cap.translate(-1, -1);
        DrawCaptionText(cap);
    }
}

void uxButtons_H::DrawFocus(qint32& outlineColor, bool solidOutline, bool& aroundContent, EdgePointArray& p)
{
    if (!(stateFlags & StateDefaultLook))
        return;
    if (buttonShape == ShapeCustom || buttonShape == ShapeCustomShaded)
        return;
    if (buttonShape >= ShapeOvalShaded && buttonShape <= ShapeOvalOutlined)
        aroundContent = true;
    const int W = InnerWidth();
    const int H = InnerHeight();
    const int L = shapeLeftInset;
    const int R = shapeRightEdge;
    const bool slanted = buttonShape >= ShapeSlantLeft && buttonShape <= ShapeSlantBoth;
    NoteFocus(slanted || solidOutline);

    if (slanted) {
        const int lf = L != 0 ? 1 : 0;
        const int rf = W > R ? 1 : 0;
        p[0] = {L + 4 - 6 * lf, H - 5};
        p[1] = {4 + 4 * lf, 4};
        p[2] = {R - 5 + 4 * rf, 4};
        p[3] = {W - 5 - 6 * rf, H - 5};
        p[4] = {L + 3 - 4 * lf, H - 5};
        SetPenBrush(true, 1, outlineColor < 0 ? 0 : outlineColor, false, 1, 0);
        raster::polyline(*surfaceDC, std::span<const raster::Point>(p.data(), 5));
        return;
    }

    if (outlineColor < 0)
        outlineColor = 0;
    SetPenBrush(true, 1, outlineColor, false, 1, 0);
    if (aroundContent) {
        RectL r = captionRect;
        if (caption.isEmpty()) {
            r = pictureRect;
            r.bottom = std::min(r.bottom, H - 4);
            r.right = std::min(r.right, W - 4);
        }
        const int e = (captionRect.left > L + 4 && captionRect.right < R - 4) ? 2 : 1;
        const int f = ((value || PressedLook()) && buttonStyle != StyleHighlightFrame) ? 1 : 0;
        const int g = buttonShape < ShapeOvalShaded ? 1 : 0;
        r = RectL{r.left + g * f - e, r.top + f - e, r.right + e + 2 * g * f, r.bottom + e + 2 * f};
        if (!solidOutline) {
            raster::drawFocusRect(*surfaceDC, r);
        } else {
            p[0] = {r.left, r.top};
            p[1] = {r.right - 1, r.top};
            p[2] = {r.right - 1, r.bottom - 1};
            p[3] = {r.left, r.bottom - 1};
            p[4] = {r.left, r.top};
            raster::polyline(*surfaceDC, std::span<const raster::Point>(p.data(), 5));
        }
    } else {
        const RectL r{L + 4, 4, R - 4, H - 4};
        if (!solidOutline) {
            raster::drawFocusRect(*surfaceDC, r);
        } else {
            // This outline includes the right and bottom coordinates.
            p[0] = {r.left, r.bottom};
            p[1] = {r.left, r.top};
            p[2] = {r.right, r.top};
            p[3] = {r.right, r.bottom};
            p[4] = {r.left, r.bottom};
            SetPenBrush(true, 1, outlineColor, false, 1, 0);
            raster::polyline(*surfaceDC, std::span<const raster::Point>(p.data(), 5));
        }
    }
}

// ---- renderer frame ----

bool uxButtons_H::IsLatched() const
{
    return (pressedLook && mode != ModeCommand) || value;
}

ux::RgbValue uxButtons_H::FrameFillColor() const
{
    return (mode != ModeCommand && value) ? faceLightColor : faceColor;
}

void uxButtons_H::FrameCaption(ux::RgbValue& fill, qint32& captionColour)
{
    captionColour = (!isEnabled() && mode != ModeCommand) ? 0x808080 : -1;
    bool noDisabledShade = mode != ModeCommand;
    DrawCaption(fill, captionColour, value, noDisabledShade);
}

void uxButtons_H::FrameClosingRule(EdgeColorArray& colours, int& redrawLevel)
{
    if (buttonShape == ShapeCustom || buttonShape == ShapeCustomShaded ||
        (buttonShape == ShapeOvalOutlined && (isHovering || PressedLook())))
        colours[12] = 0;
    else
        redrawLevel = 1;
}
