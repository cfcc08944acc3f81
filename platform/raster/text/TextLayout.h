#pragma once
// A text laid out once and drawn many times: the lines that drawText would make (prefixes
// taken out, hard breaks and word wrapping applied), their widths and their shaped glyphs are
// kept until the text, the font, the format or the width changes, so that drawing it again
// neither measures nor shapes anything. Layouts are shared through a cache of the process, so
// a text that comes back (a counter, a status that cycles) is not laid out again. Glyphs are
// drawn from their coverage masks (GlyphMask.h), learnt once per glyph and font, without a
// painter. The pixels are those of drawText.

#include "platform/raster/text/GlyphMask.h"
#include "platform/raster/Surface.h"

#include <QGlyphRun>
#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace raster {

namespace detail {
struct TextLine {
    QString text;
    std::vector<int> underlined;  // indexes into text of the characters a prefix marked
    int width = 0;
    qsizetype start = 0;  // where text begins in the source with its prefixes taken out
};
// Measures the runs of text that lines are made of. Each hard line (the text between line
// breaks, prefixes taken out) is announced before its runs are measured; a run is always
// within the hard line last announced.
class RunMeasure {
public:
    virtual ~RunMeasure() = default;
    virtual void beginHardLine(const QString& text, qsizetype from, qsizetype to) = 0;
    // The width of [from, to) of text, as Font::textWidth gives it for that run alone.
    virtual int width(const QString& text, qsizetype from, qsizetype to) = 0;
};
// The lines drawText makes of source for the given format and wrapping width. Without a
// measure, each run is measured on its own with the font.
std::vector<TextLine> layoutLines(const QString& source, unsigned format, int maxWidth, const Font& font,
                                  RunMeasure* measure = nullptr);
// Draws laid-out lines as drawText does; glyphs, when given, holds each line's shaped glyphs.
int drawLines(Surface& surface, const std::vector<TextLine>& lines, const Rect& rect, unsigned format,
              const std::vector<QList<QGlyphRun>>* glyphs);
// Where drawLines puts the pen of line `index` (from 0), `width` pixels wide: the line's left
// end on its baseline.
Point lineOrigin(const Font& font, const Rect& rect, unsigned format, int index, int width);
struct LaidText;
}  // namespace detail

class TextLayout {
public:
    // Lays the text out for the font, format (dt:: flags) and wrapping width; does nothing
    // when the lines would be those already prepared.
    void prepare(const Font& font, const QString& text, unsigned format, int width);
    // The size drawText with CalcRect gives the prepared text: its widest line and the
    // height of all its lines.
    Size extent() const;
    // Draws the prepared text in rect with the surface's text colour, background mode and clip
    // region, as drawText(surface, text, rect, format) would; the surface's font must be the
    // prepared one. Returns the height of the text block.
    int draw(Surface& surface, const Rect& rect);
    // Forgets the layout (the next prepare lays out anew).
    void clear();
    // Whether the prepared text is drawn from glyph masks (known once it has been drawn).
    bool stamped() const;

    // Glyph masks on (the default) or off for the whole process; off, every text is drawn by
    // the painter (to compare the two).
    static void setStamping(bool on);
    static bool stamping();

    // The cache of layouts shared by the process: at most kCachedLayouts layouts of texts of up
    // to kMaxCachedLength characters (longer texts are laid out for their own TextLayout
    // only). A new layout that would pass the bound drops the one used longest ago, so texts
    // that keep coming back stay while they fit the bound, however many others pass.
    static constexpr std::size_t kCachedLayouts = 256;
    static constexpr qsizetype kMaxCachedLength = 512;
    static std::size_t cachedLayouts();
    // How many layouts have been made so far (found in the cache, a text is not laid out anew).
    static std::size_t layoutsMade();
    static void clearCache();

private:
    std::shared_ptr<detail::LaidText> laid_;
};

}  // namespace raster
