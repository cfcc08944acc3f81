// The focus indication of the default look: a dotted (or solid) rectangle four pixels inside
// the face, or around caption and picture; along the slants of a slanted shape. Picture-cut
// shapes show none.

#include "controls/button/face/FacePrimitives.h"
#include "platform/raster/Painter.h"

#include <algorithm>
#include <span>

namespace ux::face {

namespace {

// Notes the focus's kind and the face before it, for the device's pass.
void noteFocus(FaceCanvas& canvas, bool solid)
{
    if (!canvas.notes)
        return;
    canvas.notes->focus = solid ? FaceNotes::Focus::Solid : FaceNotes::Focus::Dotted;
    canvas.notes->beforeFocus = canvas.surface.bitmap().image().copy();
}

void outline(FaceCanvas& canvas, const std::array<raster::Point, 5>& p)
{
    raster::polyline(canvas.surface, std::span<const raster::Point>(p.data(), p.size()));
}

}  // namespace

void drawFocus(const FaceOption& o, FaceCanvas& canvas, qint32 outlineColour, bool solidOutline, bool aroundContent)
{
    if (!o.hasDefaultLook() || o.isCutFromPicture())
        return;
    if (o.isOval())
        aroundContent = true;
    const int W = o.width;
    const int H = o.height;
    const int L = o.shapeLeftInset;
    const int R = o.shapeRightEdge;
    const bool slanted = o.isSlanted();
    noteFocus(canvas, slanted || solidOutline);
    if (outlineColour < 0)
        outlineColour = 0;

    if (slanted) {
        const int lf = L != 0 ? 1 : 0;
        const int rf = W > R ? 1 : 0;
        selectColour(canvas, PenKind::Pen, outlineColour, false, 1, 0);
        outline(canvas, {{{L + 4 - 6 * lf, H - 5}, {4 + 4 * lf, 4}, {R - 5 + 4 * rf, 4}, {W - 5 - 6 * rf, H - 5},
                          {L + 3 - 4 * lf, H - 5}}});
        return;
    }

    selectColour(canvas, PenKind::Pen, outlineColour, false, 1, 0);
    if (aroundContent) {
        RectL r = o.captionRect;
        if (o.caption.isEmpty()) {
            r = o.pictureRect;
            r.bottom = std::min(r.bottom, H - 4);
            r.right = std::min(r.right, W - 4);
        }
        const int e = (o.captionRect.left > L + 4 && o.captionRect.right < R - 4) ? 2 : 1;
        const int f = ((o.value || o.pressed) && o.style != StyleHighlightFrame) ? 1 : 0;
        const int g = o.shape < ShapeOvalShaded ? 1 : 0;
        r = RectL{r.left + g * f - e, r.top + f - e, r.right + e + 2 * g * f, r.bottom + e + 2 * f};
        if (!solidOutline)
            raster::drawFocusRect(canvas.surface, r);
        else
            outline(canvas, {{{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                              {r.left, r.bottom - 1}, {r.left, r.top}}});
    } else {
        const RectL r{L + 4, 4, R - 4, H - 4};
        if (!solidOutline) {
            raster::drawFocusRect(canvas.surface, r);
        } else {
            // This outline includes the right and bottom coordinates.
            outline(canvas, {{{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                              {r.left, r.bottom}}});
        }
    }
}

}  // namespace ux::face
