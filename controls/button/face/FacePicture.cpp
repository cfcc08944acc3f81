// Pictures on the face. Bitmaps are transparent by colour key: the colour of the stretched
// copy's top-left pixel. The copy the face draws (FaceOption::keyedPicture) is stretched once by
// the control and has every near-key pixel set to exactly the key, so the monochrome mask made
// at each drawing separates it cleanly. Icons carry their own mask and are drawn directly. A
// disabled control draws its picture greyed.

#include "controls/button/face/FacePrimitives.h"
#include "platform/raster/Blit.h"
#include "platform/raster/Painter.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ux::face {

void drawTransparentBitmap(raster::Surface& dest, RectL& destRect, const QImage& source, RectL& sourceRect,
                           int& drawWidth, int& drawHeight)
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

void drawPicture(const FaceOption& o, FaceCanvas& canvas, const RectL& where)
{
    if (o.pictureWidth + o.pictureHeight == 0 || !o.picture || o.picture->image.isNull())
        return;
    RectL rect = where;
    // A picture-cut button shows its picture over the whole control, one pixel smaller on
    // every side while it is down.
    if (o.isCutFromPicture()) {
        rect = RectL{0, 0, o.width, o.height};
        if (o.pressed)
            rect = RectL{1, 1, o.width - 1, o.height - 1};
    }
    int w = rect.width();
    int h = rect.height();
    if (w <= 0 || h <= 0 || notePicture(canvas, rect))
        return;
    RectL drawRect = rect;
    raster::Surface& surface = canvas.surface;

    // Disabled: the picture is drawn on white first and then greyed onto the face.
    std::unique_ptr<raster::Surface> greyDC;
    raster::Surface* target = &surface;
    if (!o.enabled) {
        greyDC = std::make_unique<raster::Surface>(w, h);
        greyDC->bitmap().fill(raster::kWhite);
        target = greyDC.get();
        drawRect = RectL{0, 0, w, h};
    }

    if (o.pictureIsIcon) {
        raster::drawImage(*target, raster::Rect{drawRect.left, drawRect.top, drawRect.left + w, drawRect.top + h},
                          o.picture->image);
    } else {
        if (!o.keyedPicture || o.keyedPicture->isNull())
            return;  // the picture could not be copied; the next drawing tries again
        RectL whole{0, 0, 0, 0};
        drawTransparentBitmap(*target, drawRect, *o.keyedPicture, whole, w, h);
        w = rect.width();
        h = rect.height();
    }

    if (!o.enabled) {
        // Where the drawn picture is white the face stays, where it is black the brush's grey
        // shows, and other colours mix with the grey bit by bit.
        raster::SurfaceGuard guard(surface);
        surface.setBackgroundColour(raster::kWhite);
        surface.selectBrush(raster::Brush::solid(raster::Rgb(0x80, 0x80, 0x80)));
        raster::bitBlt(surface, rect.left, rect.top, w, h, greyDC.get(), 0, 0, raster::rop::SrcSelectPat);
    }
}

}  // namespace ux::face
