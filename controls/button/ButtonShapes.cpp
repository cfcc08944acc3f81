// Window shape and picture drawing, in their first form: every shape is built as a rectangle
// (with the corner pixels that the styles trim from rectangles), and pictures are drawn scaled
// into their rectangle without further processing. Slanted, oval and picture-cut shapes and
// the picture effects come later.

#include "controls/button/uxButtons_H.h"
#include "platform/raster/Blit.h"

using namespace ux;

void uxButtons_H::BuildShape()
{
    const int W = InnerWidth();
    const int H = InnerHeight();
    raster::Region region = raster::Region::fromRect(0, 0, W + 1, H + 1);
    if (buttonShape == ShapeRectangle) {
        const raster::Region topLeft = raster::Region::fromRect(0, 0, 1, 1);
        const raster::Region bottomLeft = raster::Region::fromRect(0, H - 1, 1, H);
        const raster::Region bottomRight = raster::Region::fromRect(W - 1, H - 1, W, H);
        const raster::Region topRight = raster::Region::fromRect(W - 1, 0, W, 1);
        switch (buttonStyle) {
        case StyleFramedBevel:
            region = region.subtracted(topLeft).subtracted(bottomLeft).subtracted(bottomRight).subtracted(topRight);
            break;
        case StyleRoundedBlue:
        case StyleRoundedBlack: {
            const raster::Point triangles[4][3] = {{{0, 0}, {2, 0}, {0, 2}},
                                                   {{0, H}, {3, H}, {0, H - 3}},
                                                   {{W, 0}, {W - 2, 0}, {W, 2}},
                                                   {{W, H}, {W - 3, H}, {W, H - 3}}};
            for (const auto& triangle : triangles)
                region = region.subtracted(raster::Region::fromPolygon(triangle));
            break;
        }
        case StyleHighlightFrame:
            if (isEnabled())
                region = region.subtracted(bottomLeft).subtracted(topRight);
            break;
        default: break;
        }
    }
    shapeLeftInset = 0;
    shapeRightEdge = W;
    innerRegion.reset();
    outerRegion.reset();
    windowRegion = region;
    if (region == raster::Region::fromRect(0, 0, W + 1, H + 1))
        clearMask();
    else
        setMask(region.toQRegion());
}

void uxButtons_H::PrepareImage(int width, int height)
{
    if (!picture || picture->image.isNull() || width <= 0 || height <= 0) {
        imageCache = QImage();
        return;
    }
    imageCache = picture->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void uxButtons_H::DrawPicture(const ux::RectL& where)
{
    if (!picture || picture->image.isNull() || where.isEmpty() || !surfaceDC)
        return;
    if (imageCache.isNull() || imageCache.width() != where.width() || imageCache.height() != where.height())
        PrepareImage(where.width(), where.height());
    raster::drawImage(*surfaceDC, where, imageCache);
}
