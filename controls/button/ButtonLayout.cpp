// Caption and picture layout: where the caption and the picture go on the face, from the
// control's size and shape, the caption as measured in the surface's font, and the alignment
// and picture-size properties. The drawing code only reads the two rectangles made here.

#include "controls/button/face/FacePrimitives.h"
#include "controls/button/uxButtons_H_p.h"
#include "platform/raster/text/Text.h"

#include <algorithm>
#include <cmath>

using namespace ux;

void uxButtons_HPrivate::Relayout(bool withPicture)
{
    bool rebuild = withPicture;
    CalcLayout(rebuild);
}

void uxButtons_HPrivate::FitPictureSize(int boxWidth, int boxHeight, int& fitWidth, int& fitHeight) const
{
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        fitWidth = 0;
        fitHeight = 0;
        return;
    }
    const double r = std::min(double(boxWidth) / pictureWidth, double(boxHeight) / pictureHeight);
    fitWidth = int(std::lround(pictureWidth * r));
    fitHeight = int(std::lround(pictureHeight * r));
}

void uxButtons_HPrivate::CalcLayout(bool& rebuildImage)
{
    const int W = InnerWidth();
    const int H = InnerHeight();
    const int L = shapeLeftInset;
    const int R = shapeRightEdge;
    const int P = pictureSizePixels;

    // 1. Horizontal frame of the content: on a slanted side the content may reach a third of
    //    the way into the slant.
    int x0 = 0;
    int hLimit = W;
    int aw = R;
    switch (buttonShape) {
    case ShapeSlantLeft: x0 = L - L / 3 + 3; hLimit = W; aw = W - x0; break;
    case ShapeSlantRight: x0 = 0; hLimit = R + (W - R) / 3; aw = hLimit; break;
    case ShapeSlantBoth: x0 = L - L / 3 + 3; hLimit = R + (W - R) / 3; aw = hLimit - x0; break;
    case ShapeCustom:
    case ShapeCustomShaded: x0 = 3; hLimit = R - 3; aw = R - 3; break;
    default: break;
    }

    // 2. Space kept for a small picture beside or above the caption.
    const bool hasPicture = pictureWidth + pictureHeight > 0;
    int pl = 0, pr = 0, pt = 0, pb = 0;
    bool beside = false, stacked = false;
    if (hasPicture && P <= 32) {
        switch (pictureAlign) {
        case PictureLeftEdge:
        case PictureLeftOfCaption: pl = P; beside = true; break;
        case PictureRightEdge:
        case PictureRightOfCaption: pr = P; beside = true; break;
        case PictureTopCenter: pt = P; stacked = true; break;
        case PictureBottomCenter: pb = P; stacked = true; break;
        default: break;
        }
    }

    // 3. Measure the caption, wrapped to the width that is left.
    RectL cap{};
    int cw = 0, ch = 0;
    if (!caption.isEmpty()) {
        // Measured as DrawText measures it (wrapped at the width, the block's widest line and
        // height), through the layout the caption is then drawn from.
        raster::Rect measured{0, 0, aw - 8 - (beside ? P : 0), (H - 8) - (stacked ? P : 0)};
        if (surfaceDC) {
            FaceOption option;
            FillFaceOption(option);
            FaceCanvas canvas{*surfaceDC, faceCaches};
            face::prepareCaptionLayout(option, canvas, measured.width());
            const raster::Size extent = faceCaches.captionLayout.extent();
            measured.right = measured.left + extent.width;
            measured.bottom = measured.top + extent.height;
        }
        if (captionStyle != CaptionFlat) {
            measured.right += 2;
            measured.bottom += 2;
        }
        cw = measured.right;
        ch = measured.bottom;

        // 4. Horizontal place.
        int dx = 0;
        switch (captionAlign) {
        case AlignLeft: dx = x0 + 4 + pl + (pl > 0 ? 4 : 0); break;
        case AlignRight: dx = hLimit - pr - 4 - cw - (pr > 0 ? 4 : 0); break;
        case AlignCenter:
            if (pl > 0 && pictureAlign == PictureLeftOfCaption)
                dx = x0 + (aw - (cw + pl + 4)) / 2 + pl + 4;
            else if (pr > 0 && pictureAlign == PictureRightOfCaption)
                dx = x0 + (aw - (cw + pr + 4)) / 2;
            else
                dx = x0 + pl + (aw - pr - pl - cw) / 2;
            break;
        default: break;
        }
        cap = RectL{dx, 0, dx + cw, ch};
    }

    // 5. Vertical place of the caption, and the picture.
    RectL pic{};
    if (!hasPicture) {
        cap.translate(0, (H - ch) / 2);
    } else {
        int px = 0;
        int py = (H - P) / 2;
        int captionShift = (H - ch) / 2;
        const bool hasText = !caption.isEmpty();
        switch (pictureAlign) {
        case PictureLeftEdge: px = x0 + 4; break;
        case PictureLeftOfCaption: px = hasText ? cap.left - 4 - pl : x0 + 4; break;
        case PictureRightEdge: px = hLimit - 4 - pr; break;
        case PictureRightOfCaption: px = hasText ? cap.right + 4 : hLimit - 4 - pr; break;
        case PictureTopCenter: {
            px = x0 + (aw - P) / 2;
            const int v = (H - (ch + pt)) / 2;
            py = v;
            captionShift = v + pt + 2;
            break;
        }
        case PictureBottomCenter: {
            px = x0 + (aw - P) / 2;
            const int v = (H - (ch + pb)) / 2;
            py = v + ch + 4;
            captionShift = v + 2;
            break;
        }
        default: break;
        }
        cap.translate(0, captionShift);
        pic = RectL{px, py, px + P, py + P};
    }

    // 6. Keep the caption inside the face.
    const auto limit = [&](RectL& r) {
        r.top = std::max(r.top, 4);
        r.left = std::max(r.left, x0 + 4);
        r.right = std::min(r.right, hLimit - 4);
        if (H - 5 < r.bottom)
            r.bottom = H - 5;
    };
    limit(cap);
    captionRect = cap;

    // 7. Finish the picture rectangle by its size.
    if (P <= 32) {
        limit(pic);
    } else if (P == 40) {
        const int m = buttonShape == ShapeOvalOutlined ? 1 : 3;
        pic = RectL{m, m, W - m, H - m};
        rebuildImage = true;
    } else if (buttonShape == ShapeCustom || buttonShape == ShapeCustomShaded) {
        pic = RectL{0, 0, W, H};
    } else if (hasPicture) {
        int fw = 0, fh = 0;
        FitPictureSize(aw - 12, H - 12, fw, fh);
        const int px = (aw - fw) / 2 + x0;
        const int py = (H - fh) / 2;
        pic = RectL{px, py, px + fw, py + fh};
        rebuildImage = true;
    }
    pictureRect = pic;

    // 8. A new scaled copy of the picture when asked for.
    if (rebuildImage)
        PrepareImage(pictureRect.width(), pictureRect.height());
}
