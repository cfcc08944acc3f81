// The background of a face: the shape's sunken or framed ring and the clip that keeps the face
// inside it, then the face's fill, gradient or shading. Gradients and shadings fill one pixel
// line at a time from colours kept in the canvas's caches.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/FacePrimitives.h"
#include "platform/raster/Bands.h"
#include "platform/raster/Painter.h"

#include <algorithm>
#include <cmath>

namespace ux::face {

namespace {

raster::Rgb toRaster(RgbValue c) { return raster::Rgb::fromRef(std::uint32_t(c)); }

// The ring round a shaped or sunken face, and the clip region the face is drawn in.
RedrawLevel drawShapeFrame(const FaceOption& o, FaceCanvas& canvas)
{
    raster::Surface& s = canvas.surface;
    if (o.style == StyleFlat && !o.hovering && !o.pressed && !o.value) {
        s.clearClipRegion();
        return RedrawLevel::FaceOnly;
    }
    s.clearClipRegion();
    if (o.style == StyleFlat && (o.value || (o.shape != ShapeOvalOutlined && o.shape != ShapeCustom))) {
        drawGradient(o, canvas, 0xFFFFFF, 0x808080, GradientVertical);
        s.selectClipRegion(o.innerRegion);
    }
    if ((o.pressed || o.value) && o.shape != ShapeOvalOutlined && o.shape != ShapeCustom) {
        // A sunken ring: dark at the top, light at the bottom, inside the outermost pixel ring.
        s.selectClipRegion(o.outerRegion);
        drawGradient(o, canvas, 0x808080, 0xFFFFFF, GradientVertical);
        s.selectClipRegion(o.innerRegion);
    } else if (o.shape == ShapeCustom || (o.shape == ShapeOvalOutlined && o.hovering)) {
        const RgbValue ring = o.shape == ShapeOvalOutlined ? 0 : o.backColor;
        if (o.windowRegion)
            raster::frameRegion(s, *o.windowRegion, raster::Brush::solid(toRaster(ring)), 1, 1);
        s.selectClipRegion(o.outerRegion);
    } else {
        s.selectClipRegion(o.outerRegion);
    }
    return RedrawLevel::FaceAndOutline;
}

}  // namespace

Background drawBackground(const FaceOption& o, FaceCanvas& canvas, RgbValue fill, qint32 gradientColour,
                          qint32 hoverColour)
{
    Background result;
    result.level = drawShapeFrame(o, canvas);
    result.look = o.pressed ? FaceLook::Pressed : (o.hasDefaultLook() ? FaceLook::DefaultLook : FaceLook::Normal);
    if (hoverColour < 0)
        hoverColour = fill;

    RgbValue chosen = fill;
    if (o.mode == ModeCommand ? (o.hovering && !o.pressed) : (o.hovering && !o.value))
        chosen = hoverColour;

    const int w = o.width;
    const int h = o.height;
    if (!o.value && o.shape < ShapeCustom && o.gradientMode != GradientNone) {
        if (o.hovering && !o.pressed && o.gradientColorSetting != o.hoverBackColorSetting) {
            drawRect(canvas, 0, 0, w, h, hoverColour);
        } else {
            if (gradientColour < 0)
                gradientColour = fill;
            drawGradient(o, canvas, fill, gradientColour, o.gradientMode);
        }
        return result;
    }
    if (o.style == StyleRoundedBlue && (o.enabled || o.mode != ModeCommand)) {
        // A vertical shading from the fill colour to 25 levels darker at the bottom, one colour
        // per row (the row below the last one is outside the surface; its colour is the one
        // left selected).
        std::vector<raster::Rgb>& lines = canvas.caches.shadingLines;
        RgbValue colour = chosen;
        lines.resize(std::size_t(std::max(h, 0)));
        for (int i = 0; i <= h; ++i) {
            const int shift = h > 0 ? int(std::lround(-25.0 * i / h)) : 0;
            colour = ShiftColor(chosen, shift, true);
            if (i < h)
                lines[std::size_t(i)] = toRaster(colour);
        }
        if (h > 0 && w > 0)
            raster::fillLines(canvas.surface, raster::Rect{0, 0, w, h}, lines, false);
        selectColour(canvas, PenKind::Brush, colour, true, 1, 0);
        return result;
    }
    drawRect(canvas, 0, 0, w, h, chosen);
    return result;
}

void drawGradient(const FaceOption& o, FaceCanvas& canvas, RgbValue fromColor, RgbValue toColor, int gradientMode)
{
    const bool alongX = gradientMode <= GradientHorizontalReverse;
    const int w = o.width;
    const int h = o.height;
    const int size = alongX ? w : h;
    if (size <= 0)
        return;
    const int screen = alongX ? o.screenPixels.width() : o.screenPixels.height();
    // Controls spanning more than a quarter of the screen use bands two pixels wide.
    const bool wide = screen / size < 4;
    const int bands = wide ? size / 2 : size;
    const int step = wide ? 2 : 1;
    if (bands <= 0)
        return;
    // Band i covers pixel lines i * step to i * step + step - 1; the lines are filled in one
    // pass, each in its band's colour. The ramp and the lines' colours depend only on the two
    // colours, the number of bands, their width and the direction: they are kept until one of
    // these changes.
    FaceCaches& c = canvas.caches;
    const bool forward = (gradientMode % 2) == 1;
    const int lines = bands * step;
    const FaceCaches::GradientKey key{fromColor, toColor, bands, step, forward};
    if (c.gradientKey != key || c.ramp.size() != std::size_t(bands) || c.gradientLines.size() != std::size_t(lines)) {
        c.gradientKey = key;
        c.ramp.resize(std::size_t(bands));
        BuildColorRamp(c.ramp, fromColor, toColor);
        c.gradientLines.resize(std::size_t(lines));
        for (int line = 0; line < lines; ++line) {
            const int i = line / step;
            const RgbValue colour = forward ? c.ramp[std::size_t(i)] : c.ramp[std::size_t(bands - 1 - i)];
            c.gradientLines[std::size_t(line)] = toRaster(colour);
        }
    }
    const raster::Rect area = alongX ? raster::Rect{0, 0, lines, h} : raster::Rect{0, 0, w, lines};
    raster::fillLines(canvas.surface, area, c.gradientLines, alongX);
    // The last band's colour stays selected as pen and brush, as filling each band with its
    // own rectangle leaves it.
    const RgbValue last = forward ? c.ramp[std::size_t(bands - 1)] : c.ramp[0];
    selectColour(canvas, PenKind::Brush, last, true, 1, 0);
}

}  // namespace ux::face
