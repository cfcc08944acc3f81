#pragma once
// Pixels, lines, rectangles, arcs, region fills and the focus rectangle on a Surface.
// Every operation clips to the surface's bitmap and clip region; none of them fails.

#include "platform/raster/Surface.h"

#include <span>

namespace raster {

// Pixel access. getPixel answers nothing (std::nullopt) outside the bitmap or the clip region.
std::optional<Rgb> getPixel(const Surface& surface, int x, int y);
// Sets one pixel (clipped); a monochrome surface takes white for a light colour, black otherwise.
void setPixel(Surface& surface, int x, int y, Rgb colour);

// One-pixel lines in the selected pen; each segment leaves out its last point, so a closed
// figure drawn point to point paints every corner once. A null pen draws nothing.
// A line steps one pixel at a time along its longer extent and takes the other coordinate of the
// ideal line, rounded to the nearest pixel and at an exact half to the smaller coordinate, so it
// covers the same pixels from either end: (2, 2) to (22, 12) begins (2, 2), (3, 2), (4, 3), (5, 3).
// Dashed and dotted styles continue their pattern across the segments of one call; with an
// opaque background mode the gaps get the background colour.
void polyline(Surface& surface, std::span<const Point> points);
void lineTo(Surface& surface, Point to);  // from the current position, which then becomes `to`

// Outline in the selected pen and interior in the selected brush. The outline lies inside
// the rectangle and the right and bottom edges are exclusive: (0, 0, 4, 3) paints x 0..3, y 0..2.
// Corners in the wrong order are normalised. With a null pen the fill also stops one pixel
// short of the right and bottom edges, as the platform does. A rectangle one pixel wide or one
// pixel high is a line of the pen (nothing with a null pen); a single pixel draws nothing.
void rectangle(Surface& surface, int left, int top, int right, int bottom);
inline void rectangle(Surface& surface, const Rect& r) { rectangle(surface, r.left, r.top, r.right, r.bottom); }

// The outline of the integer ellipse filling (left, top, right, bottom), right and bottom
// exclusive (the pixels at the edge of Region::fromEllipse of the box one pixel larger),
// counter-clockwise from the ray towards (xStart, yStart) to the ray towards (xEnd, yEnd).
// Equal rays draw the whole ellipse. As a line leaves out its end point, the arc leaves out its
// final pixel (for the whole ellipse, the one just before the start ray). Drawn in the selected
// pen's colour; a dashed or dotted pen runs its pattern counter-clockwise from the start ray.
void arc(Surface& surface, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// Fills the rectangle (right/bottom exclusive) with a brush, no outline (FillRect).
void fillRect(Surface& surface, const Rect& rect, const Brush& brush);
// Fills a region with a brush.
void fillRegion(Surface& surface, const Region& region, const Brush& brush);
// Paints the border of a region, `width` pixels wide on its left and right sides and `height`
// on its top and bottom (FrameRgn): the region minus its erosion.
void frameRegion(Surface& surface, const Region& region, const Brush& brush, int width, int height);

// The dotted focus rectangle: every other pixel of the one-pixel outline of `rect` (right/bottom
// exclusive) is inverted, starting from its top-right corner: (2, 2, 22, 12) starts its top
// edge at (3, 2) and its left edge at (2, 3), (2, 2, 7, 7) at (2, 2) and (2, 2). A rectangle one
// pixel wide or high keeps only the dots at its two ends. Drawing it twice restores the pixels.
void drawFocusRect(Surface& surface, const Rect& rect);

}  // namespace raster
