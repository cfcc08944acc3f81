#pragma once
// Regions: sets of pixels kept as y-x bands. Each band is a run of rows [top, bottom)
// that all hold the same sorted, disjoint, non-touching spans [left, right).
// Bands are sorted by y, never overlap, and two adjacent bands never hold equal spans
// (they are merged), so equal pixel sets always have equal representations.

#include "platform/raster/Geometry.h"

#include <QRegion>
#include <span>
#include <vector>

namespace raster {

enum class FillMode { Alternate = 1, Winding = 2 };
enum class CombineMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };
// What a region holds, as the platform's region calls report it.
enum class RegionKind { Null = 1, Simple = 2, Complex = 3 };

class Region {
public:
    struct Span {
        int left;
        int right;
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int top;
        int bottom;
        std::vector<Span> spans;
        friend bool operator==(const Band&, const Band&) = default;
    };

    Region() = default;  // empty
    // A rectangle; corners in the wrong order are normalised.
    static Region fromRect(const Rect& rect);
    static Region fromRect(int left, int top, int right, int bottom) { return fromRect(Rect{left, top, right, bottom}); }
    // Ellipses and polygons are built row by row and keep only the rows within 65536 of the origin.
    // The elliptic region of the box: the pixels whose centres lie in the ellipse inscribed in
    // x left..right-2 and y top..bottom-2, one pixel short of the box on the right and at the
    // bottom. (0, 0, 7, 5)
    // gives the rows x 1..4, 0..5, 0..5, 1..4 at y 0..3.
    static Region fromEllipse(const Rect& box);
    // A closed polygon; a pixel is inside when its centre is (winding: non-zero winding number,
    // alternate: odd crossing count). Fewer than three points give an empty region.
    static Region fromPolygon(std::span<const Point> points, FillMode mode = FillMode::Winding);
    // One region from two, as the platform's CombineRgn (Copy takes a).
    static Region combine(const Region& a, const Region& b, CombineMode mode);

    [[nodiscard]] Region united(const Region& o) const { return combine(*this, o, CombineMode::Or); }
    [[nodiscard]] Region intersected(const Region& o) const { return combine(*this, o, CombineMode::And); }
    [[nodiscard]] Region subtracted(const Region& o) const { return combine(*this, o, CombineMode::Diff); }
    [[nodiscard]] Region xored(const Region& o) const { return combine(*this, o, CombineMode::Xor); }

    void offset(int dx, int dy);
    [[nodiscard]] Region translated(int dx, int dy) const { Region r = *this; r.offset(dx, dy); return r; }
    // The pixels that remain when every pixel whose horizontal neighbours within dx or vertical
    // neighbours within dy leave the region is removed (what a frame of dx by dy paints is the rest).
    [[nodiscard]] Region eroded(int dx, int dy) const;

    bool isEmpty() const { return bands_.empty(); }
    RegionKind kind() const;
    // The smallest rectangle around every pixel; (0, 0, 0, 0) when empty.
    Rect boundingBox() const;
    bool contains(Point p) const;
    bool contains(int x, int y) const { return contains(Point{x, y}); }
    // The region as disjoint rectangles, one per span of each band, top to bottom, left to right.
    std::vector<Rect> rects() const;
    const std::vector<Band>& bands() const { return bands_; }
    QRegion toQRegion() const;
    // The same pixels as a QRegion (a widget's mask, for instance).
    static Region fromQRegion(const QRegion& region);

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Band> bands_;
    friend class RegionBuilder;
};

}  // namespace raster
