#include "platform/raster/TextLayout.h"

#include "platform/raster/Internal.h"
#include "platform/raster/Text.h"

#include <QTextLayout>

#include <algorithm>

namespace raster {

namespace {

// The glyphs of one line as QPainter::drawText shapes them, placed with the pen at x 0 on
// the baseline y 0.
QList<QGlyphRun> shapeLine(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    const qreal ascent = line.ascent();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= ascent;  // both are whole sixty-fourths: the difference is exact
        run.setPositions(positions);
    }
    return runs;
}

}  // namespace

void TextLayout::prepare(const Font& font, const QString& text, unsigned format, int width)
{
    if (valid_ && font_ == font && format_ == format && width_ == width && text_ == text)
        return;
    font_ = font;
    text_ = text;
    format_ = format;
    width_ = width;
    lines_ = text.isEmpty() ? std::vector<detail::TextLine>{} : detail::layoutLines(text, format, width, font);
    // Decorations that the font itself asks for are drawn by drawText's own path.
    const QFont& qfont = font.qfont();
    useGlyphs_ = !qfont.underline() && !qfont.strikeOut() && !qfont.overline();
    glyphs_.clear();
    stamps_.clear();
    if (useGlyphs_) {
        glyphs_.reserve(lines_.size());
        for (const detail::TextLine& line : lines_)
            glyphs_.push_back(shapeLine(line.text, qfont));
    }
    valid_ = true;
}

const TextLayout::Stamps* TextLayout::stampsFor(std::uint32_t word)
{
    ++useClock_;
    auto found = std::find_if(stamps_.begin(), stamps_.end(), [word](const Stamps& s) { return s.word == word; });
    if (found == stamps_.end()) {
        // A colour may not come again: until it has been drawn kDrawsBeforeStamp times it is
        // drawn by the painter and only counted.
        if (stamps_.size() >= kColours) {
            found = std::min_element(stamps_.begin(), stamps_.end(),
                                     [](const Stamps& a, const Stamps& b) { return a.lastUse < b.lastUse; });
            *found = Stamps{};
        } else {
            found = stamps_.emplace(stamps_.end());
        }
        found->word = word;
    }
    found->lastUse = useClock_;
    if (found->failed || ++found->draws <= kDrawsBeforeStamp)
        return nullptr;
    if (found->lines.empty()) {
        found->lines.reserve(glyphs_.size());
        for (const QList<QGlyphRun>& runs : glyphs_) {
            found->lines.emplace_back(runs, word);
            if (!found->lines.back().isValid()) {
                found->failed = true;
                found->lines.clear();
                return nullptr;
            }
        }
    }
    return &*found;
}

int TextLayout::draw(Surface& surface, const Rect& rect)
{
    if (!valid_ || text_.isEmpty())
        return 0;
    const unsigned format = format_ & ~dt::CalcRect;
    // Text without smoothing (a monochrome surface) is left to drawText's own path.
    const bool glyphs = useGlyphs_ && !surface.isMonochrome();
    // Stamps draw glyphs only: no background cells, no underlines.
    bool stampable = glyphs && !surface.isOpaque() && !(format & dt::PrefixOnly) && !surface.bitmap().isNull();
    if (stampable && !(format & dt::HidePrefix))
        for (const detail::TextLine& line : lines_)
            stampable = stampable && line.underlined.empty();
    const Stamps* stamps = stampable ? stampsFor(detail::deviceWord(surface, surface.textColour())) : nullptr;
    if (!stamps)
        return detail::drawLines(surface, lines_, rect, format, glyphs ? &glyphs_ : nullptr);

    const Font& font = surface.font();
    const int count = int(lines_.size());
    const Rect clip = (format & dt::NoClip) ? surface.bitmap().rect() : rect;
    for (int n = 0; n < count; ++n) {
        const Point pen = detail::lineOrigin(font, rect, format, n, lines_[std::size_t(n)].width);
        stamps->lines[std::size_t(n)].draw(surface, pen, clip);
    }
    return font.height() * count;
}

int TextLayout::stampedColours() const
{
    return int(std::count_if(stamps_.begin(), stamps_.end(), [](const Stamps& s) { return !s.lines.empty(); }));
}

void TextLayout::clear()
{
    valid_ = false;
    lines_.clear();
    glyphs_.clear();
    stamps_.clear();
}

}  // namespace raster
