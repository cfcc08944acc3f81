#pragma once
// A text laid out once and drawn many times: the lines that drawText would make (prefixes
// taken out, hard breaks and word wrapping applied), their widths and their shaped glyphs are
// kept until the text, the font, the format or the width changes, so that drawing it again
// neither measures nor shapes anything. A text drawn again in a colour it was drawn in before
// is stamped from what the glyphs did to the pixels (GlyphStamp.h), without a painter; a few
// colours are kept. The pixels are those of drawText.

#include "platform/raster/GlyphStamp.h"
#include "platform/raster/Surface.h"

#include <QGlyphRun>
#include <QList>
#include <QString>

#include <vector>

namespace raster {

namespace detail {
struct TextLine {
    QString text;
    std::vector<int> underlined;  // indexes into text of the characters a prefix marked
    int width = 0;
};
// The lines drawText makes of source for the given format and wrapping width.
std::vector<TextLine> layoutLines(const QString& source, unsigned format, int maxWidth, const Font& font);
// Draws laid-out lines as drawText does; glyphs, when given, holds each line's shaped glyphs.
int drawLines(Surface& surface, const std::vector<TextLine>& lines, const Rect& rect, unsigned format,
              const std::vector<QList<QGlyphRun>>* glyphs);
// Where drawLines puts the pen of line `index` (from 0), `width` pixels wide: the line's left
// end on its baseline.
Point lineOrigin(const Font& font, const Rect& rect, unsigned format, int index, int width);
}  // namespace detail

class TextLayout {
public:
    // Lays the text out for the font, format (dt:: flags) and wrapping width; does nothing
    // when all four are those of the last call.
    void prepare(const Font& font, const QString& text, unsigned format, int width);
    // Draws the prepared text in rect with the surface's text colour, background mode and clip
    // region, as drawText(surface, text, rect, format) would; the surface's font must be the
    // prepared one. Returns the height of the text block.
    int draw(Surface& surface, const Rect& rect);
    // Forgets the layout (the next prepare lays out anew).
    void clear();
    // How many text colours are drawn from stamps now.
    int stampedColours() const;

    // Learning a stamp costs about a hundred draws, so a colour is stamped from its fourth draw
    // on: a caption redrawn in use (hover, press) soon pays it back, while the two or three draws
    // that build and first show a window stay with the painter and keep start-up quick.
    static constexpr int kDrawsBeforeStamp = 3;

private:
    bool valid_ = false;
    Font font_;
    QString text_;
    unsigned format_ = 0;
    int width_ = 0;
    std::vector<detail::TextLine> lines_;
    std::vector<QList<QGlyphRun>> glyphs_;
    bool useGlyphs_ = false;

    // The stamps of every line in one text colour, made once the colour has been drawn
    // kDrawsBeforeStamp times.
    struct Stamps {
        std::uint32_t word = 0;  // the colour as stored on the surface
        int draws = 0;
        unsigned lastUse = 0;
        bool failed = false;     // the engine's result could not be kept: always the painter
        std::vector<detail::GlyphStamp> lines;
    };
    static constexpr std::size_t kColours = 4;
    std::vector<Stamps> stamps_;
    unsigned useClock_ = 0;
    const Stamps* stampsFor(std::uint32_t word);
};

}  // namespace raster
