#pragma once
// The integer ellipse that elliptic regions and arcs share (not part of the layer's interface).
//
// The ellipse filling a block of pixels is the midpoint ellipse: one quadrant is traced with
// integer radii rx = (width - 1) / 2 and ry = (height - 1) / 2 around a centre pixel, choosing
// at each step the pixel whose midpoint test says it lies nearer the curve, and mirrored into
// the other three. A block of even width has two centre columns and one of even height two
// centre rows, so the shape is symmetric in both axes whatever its size. Each row of the filled
// ellipse runs between the two curve pixels of that row.

#include "platform/raster/Geometry.h"

#include <cstdint>
#include <vector>

namespace raster::detail {

class MidpointEllipse {
public:
    // The ellipse that fills `pixels` (right and bottom exclusive; already normalised).
    explicit MidpointEllipse(const Rect& pixels);

    // The pixels [x0, x1) of row y; x1 <= x0 when the row holds none.
    void row(std::int64_t y, int& x0, int& x1) const;

private:
    // Half-width of the row `j` rows away from the centre row(s), in pixels beyond the centre column(s).
    std::int64_t halfWidth(std::int64_t j) const;

    std::int64_t top_ = 0, bottom_ = 0;       // rows [top, bottom)
    std::int64_t centreTop_ = 0, centreBottom_ = 0;
    std::int64_t centreLeft_ = 0, centreRight_ = 0;
    std::int64_t rx_ = 0, ry_ = 0;
    // Half-widths by distance from the centre, traced once; empty for ellipses too large to trace,
    // whose rows are worked out one by one from the curve instead.
    std::vector<std::int32_t> halfWidths_;
};

}  // namespace raster::detail
