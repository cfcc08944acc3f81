#include "platform/raster/TextLayout.h"

#include "platform/raster/Text.h"

#include <QTextLayout>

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
    if (useGlyphs_) {
        glyphs_.reserve(lines_.size());
        for (const detail::TextLine& line : lines_)
            glyphs_.push_back(shapeLine(line.text, qfont));
    }
    valid_ = true;
}

int TextLayout::draw(Surface& surface, const Rect& rect) const
{
    if (!valid_ || text_.isEmpty())
        return 0;
    // Text without smoothing (a monochrome surface) is left to drawText's own path.
    const bool glyphs = useGlyphs_ && !surface.isMonochrome();
    return detail::drawLines(surface, lines_, rect, format_ & ~dt::CalcRect, glyphs ? &glyphs_ : nullptr);
}

void TextLayout::clear()
{
    valid_ = false;
    lines_.clear();
    glyphs_.clear();
}

}  // namespace raster
