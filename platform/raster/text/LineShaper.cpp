#include "platform/raster/text/LineShaper.h"

#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace raster::detail {

// A hard line shaped whole: directly from the face's character map, or by a QTextLayout.
struct LineShaper::Shaped {
    qsizetype from = 0;
    qsizetype to = 0;
    // Direct: the face, one glyph per character and the pen before each character (x.size() is
    // one more). A face made empty would cost an allocation of its own, hence the optional.
    std::optional<QRawFont> raw;
    std::vector<quint32> indexes;
    std::vector<qreal> x;
    // Otherwise:
    std::optional<QTextLayout> layout;
    QTextLine line;

    // Where the pen stands before character i of the hard line.
    qreal penAt(qsizetype i) const
    {
        return layout ? line.cursorToX(int(i - from)) : x[std::size_t(i - from)];
    }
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

// Whether an OpenType substitution or positioning table asks nothing of the shaper but,
// where allowed, kerning (which our fonts turn off). A table that cannot be read asks.
bool onlyKerning(const QByteArray& table, bool kernAllowed)
{
    if (table.isEmpty())
        return true;
    const auto u16 = [&](qsizetype at) -> int {
        if (at < 0 || at + 2 > table.size())
            return -1;
        return (uchar(table[at]) << 8) | uchar(table[at + 1]);
    };
    if (u16(0) != 1)
        return false;
    // Version 1.1 may swap in other features under font variations.
    if (u16(2) != 0 && (u16(10) != 0 || u16(12) != 0))
        return false;
    const int features = u16(6);
    const int count = u16(features);
    if (features < 0 || count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = features + 2 + 6 * qsizetype(i);
        const int offset = u16(record + 4);
        const int lookups = offset < 0 ? -1 : u16(features + offset + 2);
        if (lookups < 0)
            return false;
        if (lookups > 0 && !(kernAllowed && table.mid(record, 4) == "kern"))
            return false;
    }
    return true;
}

// The glyphs of text straight from the face's character map and their advances, as pen
// positions; false when a character has no glyph there (the shaper would take another face).
bool mapDirectly(const QRawFont& raw, QStringView text, std::vector<quint32>& indexes, std::vector<qreal>& x)
{
    indexes.resize(std::size_t(text.size()));
    int count = int(text.size());
    if (!raw.glyphIndexesForChars(text.data(), count, indexes.data(), &count) || count != text.size())
        return false;
    for (const quint32 g : indexes)
        if (g == 0)
            return false;
    std::vector<QPointF> advances(static_cast<std::size_t>(count));
    if (count > 0 && !raw.advancesForGlyphIndexes(indexes.data(), advances.data(), count))
        return false;
    x.resize(std::size_t(count) + 1);
    x[0] = 0;
    for (std::size_t i = 0; i < advances.size(); ++i)
        x[i + 1] = x[i] + advances[i].x();  // whole sixty-fourths: the sums are exact
    return true;
}

// What was decided for a font. For a face whose glyphs come straight from its character map,
// the glyph and advance of every character below kTabled that it has, read from the face once:
// a character's glyph and advance do not depend on its neighbours there, so a line of such
// characters is mapped from this table alone.
constexpr char16_t kTabled = 0x250;

struct Decision {
    QRawFont raw;
    bool direct = false;
    std::vector<quint32> glyph;  // by character; 0 where the face has none
    std::vector<qreal> advance;

    // The glyphs and pen positions of text from the table; false when a character is not in it.
    bool map(QStringView text, std::vector<quint32>& indexes, std::vector<qreal>& x) const
    {
        indexes.resize(std::size_t(text.size()));
        x.resize(std::size_t(text.size()) + 1);
        x[0] = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c >= glyph.size() || glyph[c] == 0)
                return false;
            indexes[std::size_t(i)] = glyph[c];
            x[std::size_t(i) + 1] = x[std::size_t(i)] + advance[c];  // whole sixty-fourths: the sums are exact
        }
        return true;
    }
};

// Whether the font's glyphs may be taken straight from its character map: the face asks the
// shaper for no substitution and no positioning but kerning, the font adds no spacing or case
// change of its own, and a sample of every character the face has shapes exactly so. When they
// may, the sample's glyphs and advances fill the decision's table.
bool decideDirect(const QFont& font, Decision& d)
{
    QRawFont& raw = d.raw;
    if (font.kerning() || font.letterSpacing() != 0 || font.wordSpacing() != 0 ||
        font.capitalization() != QFont::MixedCase || (font.styleStrategy() & QFont::PreferNoShaping))
        return false;
    raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    for (const char* tag : {"morx", "mort", "kerx"})
        if (!raw.fontTable(tag).isEmpty())
            return false;
    if (!onlyKerning(raw.fontTable("GSUB"), false) || !onlyKerning(raw.fontTable("GPOS"), true))
        return false;
    QString sample;
    for (char16_t c = 0x20; c < kTabled; ++c)
        if (runByRun(c) && raw.supportsCharacter(QChar(c)))
            sample.append(QChar(c));
    std::vector<quint32> indexes;
    std::vector<qreal> x;
    if (!mapDirectly(raw, sample, indexes, x))
        return false;
    const QList<QGlyphRun> runs = shapeLine(sample, font);
    if (runs.size() != 1 || runs[0].rawFont() != raw)
        return false;
    const QList<quint32> shaped = runs[0].glyphIndexes();
    if (!std::equal(indexes.begin(), indexes.end(), shaped.begin(), shaped.end()))
        return false;
    const QList<QPointF> positions = runs[0].positions();
    for (qsizetype i = 0; i < positions.size(); ++i)
        if (positions[i] != QPointF(x[std::size_t(i)], 0))
            return false;
    d.glyph.assign(kTabled, 0);
    d.advance.assign(kTabled, 0);
    for (qsizetype i = 0; i < sample.size(); ++i) {
        const char16_t c = sample[i].unicode();
        d.glyph[c] = indexes[std::size_t(i)];
        d.advance[c] = x[std::size_t(i) + 1] - x[std::size_t(i)];
    }
    return true;
}

// The fonts decided so far (at most kDecidedFonts; one more empties the list first), and the
// last one asked for by its raster font, which is held so that its identity stays its own.
// Lives for the whole process on purpose, as the stock font does.
struct Decisions {
    QHash<QFont, std::shared_ptr<const Decision>> byFont;
    Font lastFont;
    std::shared_ptr<const Decision> last;

    std::shared_ptr<const Decision> find(const QFont& font)
    {
        auto found = byFont.constFind(font);
        if (found == byFont.constEnd()) {
            if (std::size_t(byFont.size()) >= kDecidedFonts) {
                byFont.clear();
                last.reset();
            }
            auto d = std::make_shared<Decision>();
            d->direct = decideDirect(font, *d);
            found = byFont.insert(font, std::move(d));
        }
        return *found;
    }
    std::shared_ptr<const Decision> find(const Font& font)
    {
        if (!last || !(lastFont == font)) {
            last = find(font.qfont());
            lastFont = font;
        }
        return last;
    }
};

Decisions& decisions()
{
    static auto* decided = new Decisions;
    return *decided;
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

bool shapesDirectly(const QFont& font, QRawFont* raw)
{
    const std::shared_ptr<const Decision> d = decisions().find(font);
    if (raw && d->direct)
        *raw = d->raw;
    return d->direct;
}

std::size_t decidedFonts()
{
    return std::size_t(decisions().byFont.size());
}

LineShaper::LineShaper(const Font& font) : font_(font) {}

LineShaper::~LineShaper() = default;

void LineShaper::beginHardLine(const QString& text, qsizetype from, qsizetype to)
{
    current_ = nullptr;
    const QStringView run = QStringView(text).mid(from, to - from);
    if (from >= to || !shapesRunByRun(run))
        return;
    Shaped& shaped = shaped_.emplace_back();
    shaped.from = from;
    shaped.to = to;
    const std::shared_ptr<const Decision> decision = decisions().find(font_);
    bool direct = decision->direct;
    if (direct) {
        shaped.raw = decision->raw;
        direct = decision->map(run, shaped.indexes, shaped.x) || mapDirectly(*shaped.raw, run, shaped.indexes, shaped.x);
    }
    if (!direct) {
        shaped.raw.reset();
        shaped.layout.emplace(run.toString(), font_.qfont());
        shaped.layout->beginLayout();
        shaped.line = shaped.layout->createLine();
        shaped.layout->endLayout();
        if (!shaped.line.isValid()) {
            shaped_.pop_back();
            return;
        }
    }
    current_ = &shaped;
}

int LineShaper::width(const QString& text, qsizetype from, qsizetype to)
{
    if (!current_ || from < current_->from || to > current_->to)
        return font_.textWidth(text.mid(from, to - from));
    // The advances of the run's glyphs added up, rounded as QFontMetrics rounds their sum.
    return int(std::floor(current_->penAt(to) - current_->penAt(from) + 0.5));
}

const LineShaper::Shaped* LineShaper::find(qsizetype from, qsizetype to) const
{
    for (const Shaped& s : shaped_)
        if (s.from <= from && to <= s.to)
            return &s;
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
    if (!s->layout) {
        DirectGlyphs direct;
        directGlyphs(line, direct);
        return {direct.run(0, direct.glyphs.size())};
    }
    QList<QGlyphRun> runs;
    if (line.start == s->from && end == s->to) {
        runs = s->layout->glyphRuns();
        toPen(runs, 0, s->line.ascent());
    } else {
        runs = s->layout->glyphRuns(int(line.start - s->from), int(line.text.size()));
        toPen(runs, s->penAt(line.start), s->line.ascent());
    }
    return runs;
}

bool LineShaper::directGlyphs(const TextLine& line, DirectGlyphs& out) const
{
    if (line.text.isEmpty())
        return false;
    const Shaped* s = find(line.start, line.start + line.text.size());
    if (!s || s->layout)
        return false;
    const std::size_t first = std::size_t(line.start - s->from), count = std::size_t(line.text.size());
    out.face = *s->raw;
    out.glyphs.insert(out.glyphs.end(), s->indexes.begin() + std::ptrdiff_t(first),
                      s->indexes.begin() + std::ptrdiff_t(first + count));
    out.x.reserve(out.x.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        out.x.push_back(s->x[first + i] - s->x[first]);  // whole sixty-fourths: the differences are exact
    return true;
}

QGlyphRun DirectGlyphs::run(std::size_t first, std::size_t count) const
{
    QList<QPointF> positions(static_cast<qsizetype>(count), QPointF());
    for (std::size_t i = 0; i < count; ++i)
        positions[qsizetype(i)].setX(x[first + i]);
    QGlyphRun run;
    if (face)
        run.setRawFont(*face);
    run.setGlyphIndexes(QList<quint32>(glyphs.begin() + std::ptrdiff_t(first), glyphs.begin() + std::ptrdiff_t(first + count)));
    run.setPositions(positions);
    return run;
}

}  // namespace raster::detail
