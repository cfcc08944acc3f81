// The edge rings of a face: three rings of four sides (inner 2 pixels in, middle 1 pixel in,
// outer at the edge), each side in its own colour, following the shape's slants.

#include "controls/button/face/FacePrimitives.h"
#include "platform/raster/Painter.h"

#include <span>

namespace ux::face {

EdgePoints edgePoints(const FaceOption& o)
{
    const int W = o.width;
    const int H = o.height;
    const int L = o.shapeLeftInset;
    const int R = o.shapeRightEdge;
    const int sx = (o.shape == ShapeSlantLeft || o.shape == ShapeSlantBoth) ? 1 : 0;
    const int sy = (o.shape == ShapeSlantRight || o.shape == ShapeSlantBoth) ? 1 : 0;

    // Inner ring (2 pixels in), middle ring (1 pixel in), outer ring (the edge): bottom-left,
    // top-left, top-right, bottom-right, and bottom-left again one pixel further left.
    EdgePoints p{};
    p[0] = {L + 2 - 4 * sx, H - 3};
    p[1] = {2 + 2 * sx, 2};
    p[2] = {R - 3 + 3 * sy, 2};
    p[3] = {W - 3 - 3 * sy, H - 3};
    p[4] = {L + 1 - 4 * sx, H - 3};
    p[5] = {p[0].x + sx - 1, p[0].y + 1};
    p[6] = {p[1].x - sx - 1, p[1].y - 1};
    p[7] = {p[2].x + 1 - sy, p[2].y - 1};
    p[8] = {p[3].x + sy + 1, p[3].y + 1};
    p[9] = {p[4].x - 1, p[4].y + 1};
    p[10] = {L - sx, H - 1 + sx};
    p[11] = {0, 0};
    p[12] = {R - 1 + sy, 0};
    p[13] = {W - 1, H - 1 + sy};
    p[14] = {L - 1 - 2 * sx, H - 1};
    // The end of the outer bottom's closing row.
    p[15] = {W - 1, H - 1};
    return p;
}

void drawEdges(const FaceOption& o, FaceCanvas& canvas, const EdgeColours& colours, int outerPenStyle)
{
    const EdgePoints p = edgePoints(o);
    const int sy = (o.shape == ShapeSlantRight || o.shape == ShapeSlantBoth) ? 1 : 0;
    raster::Surface& surface = canvas.surface;

    // Sides left, top, right, bottom; inner ring first. A pen is made only when the colour
    // changes, so a later side of the same colour keeps the pen (and style) already selected.
    // Sides that follow on from each other in the same pen are drawn as one polyline: the same
    // pixels as one call per side, as every segment leaves out its last point either way. A
    // dashed or dotted pen would carry its pattern across the corners, so its sides stay apart.
    std::array<raster::Point, 17> run{};
    std::size_t runLength = 0;
    auto flush = [&] {
        if (runLength >= 2)
            raster::polyline(surface, std::span<const raster::Point>(run.data(), runLength));
        runLength = 0;
    };
    auto side = [&](raster::Point from, raster::Point to) {
        if (runLength > 0 && !(run[runLength - 1] == from))
            flush();
        if (runLength == 0)
            run[runLength++] = from;
        run[runLength++] = to;
        const raster::Pen& pen = surface.pen();
        const bool patterned = pen.width <= 1 && pen.style != raster::PenStyle::Solid &&
                               pen.style != raster::PenStyle::InsideFrame && pen.style != raster::PenStyle::Null;
        if (patterned)
            flush();
    };
    const EdgeColours::Ring* rings[] = {&colours.inner, &colours.middle, &colours.outer};
    int penStyle = 0;
    qint32 lastColour = -1;
    for (int ring = 0; ring < 3; ++ring) {
        if (ring == 2 && outerPenStyle >= 0)
            penStyle = outerPenStyle;
        // Ring r runs from point 5r round to point 5r + 4.
        for (int s = SideLeft; s <= SideBottom; ++s) {
            const qint32 colour = (*rings[ring])[std::size_t(s)];
            if (colour < 0)
                continue;
            if (colour != lastColour) {
                flush();
                selectColour(canvas, PenKind::Pen, colour, false, 1, penStyle);
            }
            const std::size_t j = std::size_t(5 * ring + s);
            side(p[j], p[j + 1]);
            lastColour = colour;
        }
    }
    // The outer bottom once more as one straight row (right-slanted shapes start it lower), with
    // the outer bottom side's pen, still selected; a skipped side gets no closing row either.
    if (o.width != sy && colours.outer[SideBottom] >= 0)
        side(p[14], p[15]);
    flush();
}

}  // namespace ux::face
