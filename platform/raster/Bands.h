#pragma once
// Gradient bands: a rectangle filled one pixel line at a time, each line in its own colour,
// within the surface's clip region. The same pixels as one filled rectangle per line, without
// choosing a pen and a brush for every line.

#include "platform/raster/Surface.h"

#include <span>

namespace raster {

// Fills rect line by line: with alongX each column x gets colours[x - rect.left], else each
// row y gets colours[y - rect.top]. colours holds one entry per line of the rectangle.
void fillLines(Surface& surface, const Rect& rect, std::span<const Rgb> colours, bool alongX);

}  // namespace raster
