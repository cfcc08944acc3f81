// Pictures on the face. Bitmaps are transparent by colour key: the colour of the stretched
// copy's top-left pixel, and every colour within 3 of it on each channel. The cached copy
// (imageCache) is stretched once and has every near-key pixel set to exactly the key, so the
// monochrome mask made at each drawing separates it cleanly. Icons carry their own mask and
// are drawn directly, never cached. A disabled control draws its picture greyed.

#include "controls/button/uxButtons_H.h"
#include "platform/raster/Blit.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace ux;

namespace {

bool NearKey(std::uint32_t pixel, std::uint32_t key)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((pixel >> shift) & 0xFF);
        const int b = int((key >> shift) & 0xFF);
        if (std::abs(a - b) > 3)
            return false;
    }
    return true;
}

// The union of many regions, merged pairwise so that no single merge grows too large.
raster::Region UniteAll(std::vector<raster::Region> parts)
{
    if (parts.empty())
        return {};
    while (parts.size() > 1) {
        std::vector<raster::Region> next;
        next.reserve((parts.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2 == 1)
            next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return std::move(parts.front());
}

}  // namespace

void uxButtons_H::PrepareImage(int width, int height, raster::Region* region)
{
    if (!picture || picture->image.isNull())
        return;
    imageCache = QImage();
    if (pictureIsIcon)
        return;
    // A zero size keeps the picture's own size; a negative one cannot be made.
    if (width == 0)
        width = picture->image.width();
    if (height == 0)
        height = picture->image.height();
    if (width < 0 || height < 0)
        return;

    raster::Bitmap copy = raster::Bitmap::fromImage(picture->image).scaled(width, height);
    if (copy.isNull())
        return;
    const std::uint32_t key = copy.row(0)[0];

    // Runs of near-key pixels, row by row: each becomes exactly the key, and with a region the
    // runs are collected as one region per row.
    std::vector<raster::Region> rows;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* line = copy.row(y);
        raster::Region rowRuns;
        int start = -1;
        for (int x = 0; x <= width; ++x) {
            const bool near = x < width && NearKey(line[x], key);
            if (near) {
                line[x] = key;
                if (start < 0)
                    start = x;
            } else if (start >= 0) {
                if (region)
                    rowRuns = rowRuns.united(raster::Region::fromRect(start, y, x, y + 1));
                start = -1;
            }
        }
        if (region && !rowRuns.isEmpty())
            rows.push_back(std::move(rowRuns));
    }
    imageCache = copy.image();

    if (region) {
        // The shape is the picture minus its runs. The clip regions are the shape less one and
        // two pixels along every edge, by the same rule as the one-pixel ring framed around it,
        // so that ring and face together cover every pixel of the shape.
        *region = region->subtracted(UniteAll(std::move(rows)));
        outerRegion = std::make_unique<raster::Region>(region->eroded(1, 1));
        innerRegion = std::make_unique<raster::Region>(region->eroded(2, 2));
    }
}

void uxButtons_H::DrawTransparentBitmap(raster::Surface& dest, ux::RectL& destRect, const QImage& source,
                                        ux::RectL& sourceRect, int& drawWidth, int& drawHeight)
{
    if (source.isNull())
        return;
    raster::Surface sourceDC{raster::Bitmap::fromImage(source)};

    if (sourceRect.right == 0)
        sourceRect.right = source.width();
    if (sourceRect.bottom == 0)
        sourceRect.bottom = source.height();
    const int sw = sourceRect.width();
    const int sh = sourceRect.height();
    if (destRect.right == 0)
        destRect.right = destRect.left + drawWidth;
    if (destRect.bottom == 0)
        destRect.bottom = destRect.top + drawHeight;
    const int dw = destRect.width();
    const int dh = destRect.height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || drawWidth <= 0 || drawHeight <= 0)
        return;

    // A picture larger than its destination shrinks into it, keeping its proportions.
    if (dw < drawWidth || dh < drawHeight) {
        const float f = std::min(float(dw) / float(drawWidth), float(dh) / float(drawHeight));
        drawWidth = int(std::lrint(f * float(drawWidth)));
        drawHeight = int(std::lrint(f * float(drawHeight)));
    }
    const raster::Rgb key = sourceDC.bitmap().pixel(0, 0);

    raster::Surface maskDC(sw, sh, raster::BitmapFormat::Monochrome);
    raster::Surface colourDC(sw, sh);
    raster::Surface workDC(dw, dh);

    // The destination's current pixels, to draw onto.
    raster::bitBlt(workDC, 0, 0, dw, dh, &dest, destRect.left, destRect.top, raster::rop::SrcCopy);

    colourDC.setBackgroundColour(sourceDC.backgroundColour());
    colourDC.setTextColour(sourceDC.textColour());
    raster::bitBlt(colourDC, 0, 0, sw, sh, &sourceDC, sourceRect.left, sourceRect.top, raster::rop::SrcCopy);

    // Mask: key pixels white (1), all others black (0).
    colourDC.setBackgroundColour(key);
    colourDC.setTextColour(raster::kWhite);
    raster::bitBlt(maskDC, 0, 0, sw, sh, &colourDC, 0, 0, raster::rop::SrcCopy);

    // The key turns black in the colour copy, so that it adds nothing when painted on.
    colourDC.setTextColour(raster::kBlack);
    colourDC.setBackgroundColour(raster::kWhite);
    raster::bitBlt(colourDC, 0, 0, sw, sh, &maskDC, 0, 0, raster::rop::DstAndNotSrc);

    // Holes cut through the mask, then the picture painted into them.
    raster::stretchBlt(workDC, 0, 0, drawWidth, drawHeight, &maskDC, 0, 0, sw, sh, raster::rop::SrcAnd);
    raster::stretchBlt(workDC, 0, 0, drawWidth, drawHeight, &colourDC, 0, 0, sw, sh, raster::rop::SrcPaint);

    raster::bitBlt(dest, destRect.left, destRect.top, dw, dh, &workDC, 0, 0, raster::rop::SrcCopy);
}

void uxButtons_H::DrawPicture(const ux::RectL& where)
{
    if (pictureWidth + pictureHeight == 0 || !picture || picture->image.isNull() || !surfaceDC)
        return;
    ux::RectL rect = where;
    if (imageCache.isNull())
        PrepareImage(rect.width(), rect.height());

    // A picture-cut button shows its picture over the whole control, one pixel smaller on
    // every side while it is down.
    if (buttonShape == ShapeCustom || buttonShape == ShapeCustomShaded) {
        rect = ux::RectL{0, 0, InnerWidth(), InnerHeight()};
        if (PressedLook())
            rect = ux::RectL{1, 1, InnerWidth() - 1, InnerHeight() - 1};
    }
    int w = rect.width();
    int h = rect.height();
    if (w <= 0 || h <= 0 || DeferContent(DeviceFace::Content::Picture, rect))
        return;
    ux::RectL drawRect = rect;

    // Disabled: the picture is drawn on white first and then greyed onto the face.
    const bool enabled = isEnabled();
    std::unique_ptr<raster::Surface> greyDC;
    raster::Surface* target = surfaceDC.get();
    if (!enabled) {
        greyDC = std::make_unique<raster::Surface>(w, h);
        greyDC->bitmap().fill(raster::kWhite);
        target = greyDC.get();
        drawRect = ux::RectL{0, 0, w, h};
    }

    if (pictureIsIcon) {
        raster::drawImage(*target, raster::Rect{drawRect.left, drawRect.top, drawRect.left + w, drawRect.top + h},
                          picture->image);
    } else {
        if (imageCache.isNull())
            return;  // the picture could not be copied; the next drawing tries again
        ux::RectL whole{0, 0, 0, 0};
        DrawTransparentBitmap(*target, drawRect, imageCache, whole, w, h);
        w = rect.width();
        h = rect.height();
    }

    if (!enabled) {
        // Where the drawn picture is white the face stays, where it is black the brush's grey
        // shows, and other colours mix with the grey bit by bit.
        raster::SurfaceGuard guard(*surfaceDC);
        surfaceDC->setBackgroundColour(raster::kWhite);
        surfaceDC->selectBrush(raster::Brush::solid(raster::Rgb(0x80, 0x80, 0x80)));
        raster::bitBlt(*surfaceDC, rect.left, rect.top, w, h, greyDC.get(), 0, 0, raster::rop::SrcSelectPat);
    }
}
