#include "platform/raster/LineShaper.h"

#include <QTextLayout>

#include <cmath>

namespace raster::detail {

struct LineShaper::Shaped {
    qsizetype from = 0;
    qsizetype to = 0;
    QTextLayout layout;
    QTextLine line;
    Shaped(const QString& text, qsizetype f, qsizetype t, const QFont& font)
        : from(f), to(t), layout(text.mid(f, t - f), font)
    {
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }
    // Where the pen stands before character i of the hard line.
    qreal x(qsizetype i) const { return line.cursorToX(int(i - from)); }
};

namespace {

// Moves runs placed within a line's layout to the pen at x 0 on the baseline y 0.
void toPen(QList<QGlyphRun>& runs, qreal x, qreal ascent)
{
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p -= QPointF(x, ascent);  // all are whole sixty-fourths: the differences are exact
        run.setPositions(positions);
    }
}

bool runByRun(char16_t c)
{
    // Latin, Greek and Cyrillic letters with their punctuation, signs and currency symbols;
    // not the soft hyphen, combining marks nor the formatting characters among them.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x2FF && c != 0xAD) || (c >= 0x370 && c <= 0x482) ||
           (c >= 0x48A && c <= 0x52F) || (c >= 0x1E00 && c <= 0x1FFF) || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20C0);
}

}  // namespace

QList<QGlyphRun> shapeLine(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    QList<QGlyphRun> runs = layout.glyphRuns();
    toPen(runs, 0, line.ascent());
    return runs;
}

bool shapesRunByRun(QStringView text)
{
    for (const QChar c : text)
        if (!runByRun(c.unicode()))
            return false;
    return true;
}

LineShaper::LineShaper(const Font& font) : font_(font) {}

LineShaper::~LineShaper() = default;

void LineShaper::beginHardLine(const QString& text, qsizetype from, qsizetype to)
{
    current_ = nullptr;
    if (from >= to || !shapesRunByRun(QStringView(text).mid(from, to - from)))
        return;
    auto shaped = std::make_unique<Shaped>(text, from, to, font_.qfont());
    if (!shaped->line.isValid())
        return;
    current_ = shaped.get();
    shaped_.push_back(std::move(shaped));
}

int LineShaper::width(const QString& text, qsizetype from, qsizetype to)
{
    if (!current_ || from < current_->from || to > current_->to)
        return font_.textWidth(text.mid(from, to - from));
    // The advances of the run's glyphs added up, rounded as QFontMetrics rounds their sum.
    return int(std::floor(current_->x(to) - current_->x(from) + 0.5));
}

const LineShaper::Shaped* LineShaper::find(qsizetype from, qsizetype to) const
{
    for (const auto& s : shaped_)
        if (s->from <= from && to <= s->to)
            return s.get();
    return nullptr;
}

QList<QGlyphRun> LineShaper::glyphs(const TextLine& line) const
{
    if (line.text.isEmpty())
        return {};
    const qsizetype end = line.start + line.text.size();
    const Shaped* s = find(line.start, end);
    if (!s)
        return shapeLine(line.text, font_.qfont());
    QList<QGlyphRun> runs;
    if (line.start == s->from && end == s->to) {
        runs = s->layout.glyphRuns();
        toPen(runs, 0, s->line.ascent());
    } else {
        runs = s->layout.glyphRuns(int(line.start - s->from), int(line.text.size()));
        toPen(runs, s->x(line.start), s->line.ascent());
    }
    return runs;
}

}  // namespace raster::detail
