// The caption of a face with its picture: moved with the pressed content, in the state's colour,
// raised or sunken by two shade copies, and etched when disabled. While the face is drawn for a
// device of another pixel ratio the caption is noted, not drawn.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/FacePrimitives.h"
#include "platform/raster/text/Text.h"
#include "platform/raster/text/TextLayout.h"

namespace ux::face {

namespace {

// Notes a caption or picture drawing for the device's pass; false when the face is drawn as is.
bool noteContent(FaceCanvas& canvas, FaceNotes::Content::Kind kind, const RectL& rect)
{
    if (!canvas.notes)
        return false;
    FaceNotes::Content c;
    c.kind = kind;
    c.rect = rect;
    c.textColour = canvas.surface.textColour().pixel();
    c.backgroundMode = int(canvas.surface.backgroundMode());
    if (const raster::Region* clip = canvas.surface.clipRegion())
        c.clip = *clip;
    canvas.notes->content.push_back(std::move(c));
    return true;
}

void drawCaptionText(const FaceOption& o, FaceCanvas& canvas, const RectL& rect)
{
    if (noteContent(canvas, FaceNotes::Content::Caption, rect))
        return;
    prepareCaptionLayout(o, canvas, rect.width());
    canvas.caches.captionLayout.draw(canvas.surface, rect);
}

}  // namespace

bool notePicture(FaceCanvas& canvas, const RectL& rect)
{
    return noteContent(canvas, FaceNotes::Content::Picture, rect);
}

void prepareCaptionLayout(const FaceOption& o, FaceCanvas& canvas, int width)
{
    // The caption's lines and glyphs are laid out once and kept until the caption, the font,
    // the alignment or the width changes; measuring and drawing share them.
    FaceCaches& c = canvas.caches;
    if (o.caption != c.captionLayoutSource) {
        c.captionLayoutSource = o.caption;
        c.captionLayoutText = o.caption;
        c.captionLayoutText.replace(QLatin1String("||"), QLatin1String("\r\n"));
    }
    unsigned format = raster::dt::Center;
    if (o.captionAlign == AlignLeft)
        format = raster::dt::Left;
    else if (o.captionAlign == AlignRight)
        format = raster::dt::Right;
    c.captionLayout.prepare(canvas.surface.font(), c.captionLayoutText, format | raster::dt::WordBreak, width);
}

void drawCaption(const FaceOption& o, FaceCanvas& canvas, RgbValue fill, qint32 textColour, bool shiftContent,
                 bool noDisabledShade, RgbValue hoverText)
{
    RectL cap = o.captionRect;
    RectL pic = o.pictureRect;
    if ((shiftContent || o.pressed) && o.style != StyleHighlightFrame) {
        const int dx = o.shape <= ShapeSlantBoth ? 1 : 0;
        cap.translate(dx, 1);
        pic.translate(dx, 1);
    }
    if (!(o.value && o.shape >= ShapeCustom))
        drawPicture(o, canvas, pic);
    if (o.caption.isEmpty() || (o.shape > ShapeOvalShaded && !o.value))
        return;

    qint32 colour = 0;
    if (!o.enabled) {
        if (textColour >= 0 && o.gradientMode == GradientNone) {
            colour = textColour;
        } else {
            colour = 0xFFFFFF;
            cap.translate(1, 1);
            noDisabledShade = false;
        }
    } else {
        if (o.hovering && !o.pressed)
            colour = hoverText;
        else if (!o.value && o.gradientMode != GradientNone)
            colour = o.foreColor;
        else if (o.style == StyleRoundedBlack)
            colour = textColour;
        else
            colour = o.foreColor;
        if (o.captionStyle != CaptionFlat) {
            // One shade copy a pixel up-left and the other a pixel down-right of the main text.
            const int d = o.captionStyle == CaptionRaised ? 40 : -40;
            selectColour(canvas, PenKind::Text, ShiftColor(fill, d));
            cap.translate(-1, 0);
            drawCaptionText(o, canvas, cap);
            selectColour(canvas, PenKind::Text, ShiftColor(fill, -d));
            cap.translate(2, 2);
            drawCaptionText(o, canvas, cap);
            cap.translate(-1, -1);
        }
    }
    selectColour(canvas, PenKind::Text, colour);
    drawCaptionText(o, canvas, cap);
    if (!o.enabled && !noDisabledShade) {
        selectColour(canvas, PenKind::Text, 0x808080);
        cap.translate(-1, -1);
        drawCaptionText(o, canvas, cap);
    }
}

}  // namespace ux::face
