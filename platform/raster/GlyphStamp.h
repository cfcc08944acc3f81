#pragma once
// A line of shaped glyphs in one text colour, learnt once from Qt's raster engine so that it can
// be drawn again without a painter. For every pixel the glyphs touch, the stamp keeps what the
// engine turns each of the 256 values of each colour channel into (the engine blends the
// channels of an opaque pixel independently, each by the glyph's coverage there). Drawing is
// then one table look-up per channel of the touched pixels, and the pixels are exactly those
// QPainter::drawGlyphRun gives on the same background.

#include "platform/raster/Surface.h"

#include <QGlyphRun>
#include <QList>

#include <array>
#include <cstdint>
#include <vector>

namespace raster::detail {

class GlyphStamp {
public:
    // Learns the runs (placed with the pen at x 0 on the baseline y 0) drawn in the opaque
    // colour `word` (0xFFRRGGBB) on a colour bitmap. isValid() is false when the engine's result
    // cannot be kept as a table (it is then left to the painter).
    GlyphStamp(const QList<QGlyphRun>& runs, std::uint32_t word);
    bool isValid() const { return valid_; }
    // Draws the glyphs with the pen at `baseline`, within `clip` (surface pixels), the surface's
    // bitmap and its clip region.
    void draw(Surface& surface, Point baseline, const Rect& clip) const;

private:
    using Response = std::array<std::uint8_t, 256>;  // channel value before -> after
    // A pixel the glyphs touch: its column in the box and the responses of its three channels.
    struct Touched {
        std::int16_t x;
        std::uint16_t red, green, blue;  // indexes into responses_
        std::uint32_t solid;             // the word written whatever was there (full coverage), or 0
    };
    bool valid_ = false;
    Rect box_;                               // the pixels the glyphs may touch, relative to the pen
    std::vector<std::uint32_t> rowStart_;    // row y of box_ holds touched_[rowStart_[y], rowStart_[y + 1])
    std::vector<Touched> touched_;           // row by row, left to right
    std::vector<Response> responses_;        // responses_[0] leaves the value as it is
};

}  // namespace raster::detail
