#pragma once
// One shaping per hard line of a text laid out for drawing. The runs that word wrapping tries
// are measured from it and the glyphs of every line the hard line is broken into are taken
// from it, so a new text is shaped once, not once per run measured and once more per line.
// That gives drawText's widths and glyphs only where a run shapes within its hard line exactly
// as it shapes alone: text running left to right in scripts whose shaping does not reach
// across the spaces lines break at, without tabs, control or invisible formatting characters.
// Any other hard line is measured run by run and each of its lines shaped alone.
// Where the face has nothing for the shaper to do (no substitutions, no positioning but the
// kerning our fonts turn off), a hard line is not even given to the shaper: its glyphs and
// advances come straight from the face's character map, which is what shaping would give.

#include "platform/raster/text/TextLayout.h"

#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <list>
#include <optional>
#include <vector>

namespace raster::detail {

// The glyphs of one line as QPainter::drawText shapes them, placed with the pen at x 0 on the
// baseline y 0.
QList<QGlyphRun> shapeLine(const QString& text, const QFont& font);

// Whether every run between spaces of the text shapes as it does alone (see above).
bool shapesRunByRun(QStringView text);

// Whether the font's glyphs come straight from its character map (decided once per font, with
// a check against the shaper on every character above that the face has). When they do and
// raw is given, it receives the face. The decisions are kept for at most kDecidedFonts fonts.
bool shapesDirectly(const QFont& font, QRawFont* raw = nullptr);
inline constexpr std::size_t kDecidedFonts = 64;
std::size_t decidedFonts();

// Lines' glyphs taken from the face's character map, one line after another: one face, every
// glyph on the baseline, glyph i with the pen at x[i] (each line's first at 0).
struct DirectGlyphs {
    std::optional<QRawFont> face;  // set by the first line appended
    std::vector<quint32> glyphs;
    std::vector<qreal> x;
    // The line of `count` glyphs from `first` as a glyph run, as shapeLine gives it.
    QGlyphRun run(std::size_t first, std::size_t count) const;
};

class LineShaper final : public RunMeasure {
public:
    explicit LineShaper(const Font& font);
    ~LineShaper() override;
    LineShaper(const LineShaper&) = delete;
    LineShaper& operator=(const LineShaper&) = delete;

    void beginHardLine(const QString& text, qsizetype from, qsizetype to) override;
    int width(const QString& text, qsizetype from, qsizetype to) override;
    // The glyphs of a line made of the hard lines announced, as shapeLine gives them.
    QList<QGlyphRun> glyphs(const TextLine& line) const;
    // Appends to out the glyphs of a line cut from a hard line whose glyphs came straight from
    // the character map; false for any other line (its glyphs are then those glyphs() gives).
    bool directGlyphs(const TextLine& line, DirectGlyphs& out) const;

private:
    struct Shaped;
    const Shaped* find(qsizetype from, qsizetype to) const;

    const Font& font_;
    std::list<Shaped> shaped_;         // the hard lines shaped whole (each stays in place)
    const Shaped* current_ = nullptr;  // the hard line being measured, when shaped whole
};

}  // namespace raster::detail
