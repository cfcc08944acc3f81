// Window shapes: the region applied to the control's window for the current shape, style and
// size, the clip regions one and two pixels inside oval and picture-cut shapes, the slant
// values that layout and edges follow, and the ring painted on the surface once per build.

#include "controls/button/face/FacePrimitives.h"
#include "controls/button/uxButtons_H_p.h"
#include "platform/raster/Painter.h"

#include <algorithm>
#include <cmath>

using namespace ux;

namespace {

raster::Rgb toRaster(RgbValue c) { return raster::Rgb::fromRef(std::uint32_t(c)); }

// The pixels of a corner triangle by the window system's polygon rule: a pixel belongs to it when
// its top-left corner lies inside, left and top edges included, right and bottom ones excluded.
// The trim triangles are sized for this rule (two pixels along the top, three along the bottom),
// so every corner loses the same three-pixel step whichever way its long side leans.
raster::Region CornerTriangle(const raster::Point (&points)[3])
{
    raster::Region triangle;
    const int top = std::min({points[0].y, points[1].y, points[2].y});
    const int bottom = std::max({points[0].y, points[1].y, points[2].y});
    for (int y = top; y < bottom; ++y) {
        double crossings[3];
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            const raster::Point p = points[i], q = points[(i + 1) % 3];
            if (p.y == q.y || y < std::min(p.y, q.y) || y >= std::max(p.y, q.y))
                continue;
            crossings[count++] = p.x + double(y - p.y) * double(q.x - p.x) / double(q.y - p.y);
        }
        if (count != 2)
            continue;
        const int left = int(std::ceil(std::min(crossings[0], crossings[1])));
        const int right = int(std::ceil(std::max(crossings[0], crossings[1])));
        if (right > left)
            triangle = triangle.united(raster::Region::fromRect(left, y, right, y + 1));
    }
    return triangle;
}

// Removes the corner pixels or triangles a style trims from a straight-cornered shape W x H,
// on the left side, the right side or both.
void TrimCorners(raster::Region& region, int style, bool enabled, int W, int H, bool left, bool right)
{
    auto cut = [&region](const raster::Region& piece) { region = region.subtracted(piece); };
    switch (style) {
    case StyleFramedBevel:
        if (left) {
            cut(raster::Region::fromRect(0, 0, 1, 1));
            cut(raster::Region::fromRect(0, H - 1, 1, H));
        }
        if (right) {
            cut(raster::Region::fromRect(W - 1, H - 1, W, H));
            cut(raster::Region::fromRect(W - 1, 0, W, 1));
        }
        break;
    case StyleHighlightFrame:
        if (!enabled)
            break;
        if (left)
            cut(raster::Region::fromRect(0, H - 1, 1, H));
        if (right)
            cut(raster::Region::fromRect(W - 1, 0, W, 1));
        break;
    case StyleRoundedBlue:
    case StyleRoundedBlack: {
        const raster::Point leftTriangles[2][3] = {{{0, 0}, {2, 0}, {0, 2}}, {{0, H}, {3, H}, {0, H - 3}}};
        const raster::Point rightTriangles[2][3] = {{{W, 0}, {W - 2, 0}, {W, 2}}, {{W, H}, {W - 3, H}, {W, H - 3}}};
        if (left)
            for (const auto& triangle : leftTriangles)
                cut(CornerTriangle(triangle));
        if (right)
            for (const auto& triangle : rightTriangles)
                cut(CornerTriangle(triangle));
        break;
    }
    default: break;
    }
}

}  // namespace

void uxButtons_HPrivate::BuildShape()
{
    int W = InnerWidth();
    int H = InnerHeight();
    shapeLeftInset = 0;
    shapeRightEdge = W;
    // The rings drawn below change the surface outside a redraw: the window keeps the last face.
    KeepWindowPixels();
    if (surfaceDC)
        surfaceDC->clearClipRegion();
    innerRegion.reset();
    outerRegion.reset();

    // Resizes the control while drawing is held back, and gives the surface the new size at
    // once (a hidden widget gets its resize notification only when it is shown).
    auto resizeQuietly = [this](int width, int height) {
        q->DelayDrawing(true);
        q->resize(width, height);
        if (surfaceDC && (surfaceDC->width() != InnerWidth() || surfaceDC->height() != InnerHeight())) {
            surfaceHasBitmap = false;
            UpdateSurface(true);
        }
        shapeRightEdge = InnerWidth();
        delayDrawing = false;
    };
    auto paintShadedRing = [this]() {
        FaceOption option;
        FillFaceOption(option);
        FaceCanvas canvas{*surfaceDC, faceCaches};
        face::drawGradient(option, canvas, 0xFFFFFF, 0x808080, GradientVertical);
    };

    raster::Region region;
    switch (buttonShape) {
    case ShapeSlantLeft:
    case ShapeSlantRight:
    case ShapeSlantBoth: {
        const int s = int(std::lround(4.0 * ((H + 1) / 4.0)));
        int widened = W;
        while (widened - s < 5)
            widened += 5;
        if (widened != W) {
            resizeQuietly(widened, H);
            W = InnerWidth();
            H = InnerHeight();
        }
        const bool slantsLeft = buttonShape != ShapeSlantRight;
        const bool slantsRight = buttonShape != ShapeSlantLeft;
        const int a = slantsLeft ? s : 0;
        const int b = slantsRight ? (W - s) + 1 : W + 1;
        const raster::Point points[4] = {{0, 0}, {a, H + 1}, {W + 1, H + 1}, {b, 0}};
        region = raster::Region::fromPolygon(points, raster::FillMode::Winding);
        if (slantsLeft)
            shapeLeftInset = s;
        if (slantsRight)
            shapeRightEdge = W - s;
        // The corners on the straight side keep the style's trim.
        if (buttonShape != ShapeSlantBoth)
            TrimCorners(region, buttonStyle, q->isEnabled(), W, H, buttonShape == ShapeSlantRight,
                        buttonShape == ShapeSlantLeft);
        break;
    }
    case ShapeOvalShaded:
    case ShapeOvalShadedBare:
    case ShapeOvalOutlined:
        region = raster::Region::fromEllipse(raster::Rect{0, 0, W, H});
        // The flat style paints its ring at every redraw instead.
        if (buttonStyle != StyleFlat && surfaceDC) {
            if (buttonShape == ShapeOvalOutlined)
                raster::frameRegion(*surfaceDC, region, raster::Brush::solid(raster::kBlack), 1, 1);
            else
                paintShadedRing();
            surfaceDC->clearClipRegion();
        }
        outerRegion = std::make_unique<raster::Region>(raster::Region::fromEllipse(raster::Rect{1, 1, W - 1, H - 1}));
        innerRegion = std::make_unique<raster::Region>(raster::Region::fromEllipse(raster::Rect{2, 2, W - 2, H - 2}));
        break;
    case ShapeCustom:
    case ShapeCustomShaded: {
        // Without a picture there is nothing to cut: the window keeps the region it has.
        if (pictureWidth == 0 || pictureHeight == 0)
            return;
        int fw = 0, fh = 0;
        FitPictureSize(W, H, fw, fh);
        if (fw <= 0 || fh <= 0)
            return;  // no size to fit the picture into: no region
        resizeQuietly(fw, fh);
        W = InnerWidth();
        H = InnerHeight();
        region = raster::Region::fromRect(0, 0, W, H);
        PrepareImage(W, H, &region);
        if (!outerRegion || !innerRegion)
            return;  // the picture could not be copied: no region
        // The clip regions already follow the shape's edges one and two pixels in; they are
        // not shifted by the shape's box, which would leave pixels along the far edges that
        // neither the ring nor the face reaches.
        if (surfaceDC) {
            if (buttonShape == ShapeCustomShaded)
                paintShadedRing();
            else
                raster::frameRegion(*surfaceDC, region, raster::Brush::solid(toRaster(TranslateColor(backColor))), 1, 1);
            surfaceDC->selectClipRegion(outerRegion.get());
        }
        break;
    }
    default:
        region = raster::Region::fromRect(0, 0, W + 1, H + 1);
        TrimCorners(region, buttonStyle, q->isEnabled(), W, H, true, true);
        break;
    }

    windowRegion = region;
    if (region == raster::Region::fromRect(0, 0, W + 1, H + 1))
        q->clearMask();
    else
        q->setMask(region.toQRegion());
    if (shapeRightEdge == 0)
        shapeRightEdge = W;
}
