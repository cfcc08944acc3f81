#pragma once
// The integer ellipse that elliptic regions and arcs share (not part of the layer's interface).
//
// The ellipse filling a block of pixels is the ellipse inscribed in the block, and a pixel
// belongs to it when the pixel's centre lies inside or on the curve. Worked out exactly in
// integers, row by row, so the shape is symmetric in both axes whatever the block's size, and
// every row runs between two pixels of the curve.

#include "platform/raster/Geometry.h"

#include <cstdint>

namespace raster::detail {

class PixelEllipse {
public:
    // The ellipse that fills `pixels` (right and bottom exclusive; already normalised).
    explicit PixelEllipse(const Rect& pixels);

    // The pixels [x0, x1) of row y; x1 <= x0 when the row holds none.
    void row(std::int64_t y, int& x0, int& x1) const;

private:
    std::int64_t left_ = 0, top_ = 0;
    std::int64_t width_ = 0, height_ = 0;   // in pixels; 0 when the block is empty
};

}  // namespace raster::detail
