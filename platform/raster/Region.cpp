/*
 * Builds, combines and queries pixel regions in the banded form described in Region.h. The shape
 * constructors work out spans row by row or band by band and feed them top to bottom to
 * RegionBuilder, which drops empty rows and merges a band into an identical one just above.
 * combine sweeps two regions' bands in y and merges each pair of span lists through the same
 * builder, so every result stays canonical. Erosion is built from translation and intersection.
 */
#include "platform/raster/Region.h"

#include "platform/raster/Ellipse.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace raster {

using Span = Region::Span;
using Band = Region::Band;

// Builds the banded form row by row or band by band, merging a band into the one above
// when it touches it and holds the same spans.
class RegionBuilder {
public:
    // Callers must append in increasing y with sorted, disjoint spans; nothing checks this. An
    // empty span list or row range is dropped, which keeps empty bands out of the form that kind,
    // boundingBox and contains rely on.
    void append(int top, int bottom, std::vector<Span>&& spans)
    {
        if (spans.empty() || bottom <= top)
            return;
        if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
            bands_.back().bottom = bottom;
            return;
        }
        bands_.push_back({top, bottom, std::move(spans)});
    }
    Region take()
    {
        Region r;
        r.bands_ = std::move(bands_);
        return r;
    }

private:
    std::vector<Band> bands_;
};

namespace {

// Shapes are built row by row; rows this far from the origin are left out, so that a wild
// coordinate costs a bounded amount of work instead of hanging the caller.
constexpr int kRowLimit = 1 << 16;

bool apply(CombineMode mode, bool a, bool b)
{
    switch (mode) {
    case CombineMode::And: return a && b;
    case CombineMode::Or: return a || b;
    case CombineMode::Xor: return a != b;
    case CombineMode::Diff: return a && !b;
    case CombineMode::Copy: return a;
    }
    return false;
}

// Merges two sorted lists of disjoint spans with a boolean operation, walking their edges in order.
void mergeSpans(const std::vector<Span>& a, const std::vector<Span>& b, CombineMode mode, std::vector<Span>& out)
{
    // Edges of a and b are visited in x order. The next edge of each list is its current span's
    // right edge while inside that span and its left edge otherwise, or INT_MAX once the list is
    // used up. Edges at the same x toggle both flags before the result is tested, and an output
    // span starting where the last one ended extends it. With Or, [0, 2) and [2, 4) give [0, 4);
    // with And, [0, 4) and [2, 6) give [2, 4).
    std::size_t ia = 0, ib = 0;
    bool inA = false, inB = false, inside = false;
    int start = 0;
    for (;;) {
        const int nextA = ia < a.size() ? (inA ? a[ia].right : a[ia].left) : INT_MAX;
        const int nextB = ib < b.size() ? (inB ? b[ib].right : b[ib].left) : INT_MAX;
        if (nextA == INT_MAX && nextB == INT_MAX)
            break;
        const int x = std::min(nextA, nextB);
        if (nextA == x) {
            if (inA)
                ++ia;
            inA = !inA;
        }
        if (nextB == x) {
            if (inB)
                ++ib;
            inB = !inB;
        }
        const bool now = apply(mode, inA, inB);
        if (now && !inside) {
            start = x;
            inside = true;
        } else if (!now && inside) {
            if (!out.empty() && out.back().right == start)
                out.back().right = x;
            else
                out.push_back({start, x});
            inside = false;
        }
    }
}

// Sorted, merged spans from [left, right) intervals in any order; empty intervals are dropped.
std::vector<Span> normalizeSpans(std::vector<Span> spans)
{
    // Sorting by left lets one pass merge overlapping or touching intervals: [5, 8), [0, 3), [3,
    // 4) give [0, 4), [5, 8).
    std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) { return p.left < q.left; });
    std::vector<Span> out;
    for (const Span& s : spans) {
        if (s.right <= s.left)
            continue;
        if (!out.empty() && s.left <= out.back().right)
            out.back().right = std::max(out.back().right, s.right);
        else
            out.push_back(s);
    }
    return out;
}

}  // namespace

Region Region::fromRect(const Rect& rect)
{
    const Rect r = rect.normalized();
    RegionBuilder b;
    if (!r.isEmpty())
        b.append(r.top, r.bottom, {{r.left, r.right}});
    return b.take();
}

Region Region::fromEllipse(const Rect& box)
{
    // Like the platform's other filled shapes, the ellipse stops one pixel short of the box's
    // right and bottom edges.
    const Rect r = box.normalized();
    RegionBuilder b;
    if (r.isEmpty())
        return b.take();
    const Rect pixels{r.left, r.top, r.right - 1, r.bottom - 1};
    if (pixels.isEmpty())
        return b.take();
    const detail::PixelEllipse ellipse(pixels);
    for (int y = std::max(pixels.top, -kRowLimit); y < std::min(pixels.bottom, kRowLimit); ++y) {
        int x0 = 0, x1 = 0;
        ellipse.row(y, x0, x1);
        if (x1 > x0)   // the end rows of a very narrow ellipse may hold no pixel centre
            b.append(y, y + 1, {{x0, x1}});
    }
    return b.take();
}

Region Region::fromPolygon(std::span<const Point> points, FillMode mode)
{
    RegionBuilder b;
    if (points.size() < 3)
        return b.take();
    int minY = INT_MAX, maxY = INT_MIN;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    // Each row is sampled at y + 0.5, which is never an integer. An edge therefore counts only
    // when its ends lie on opposite sides of that line, and horizontal edges never count. The
    // square (0, 0), (4, 0), (4, 4), (0, 4) scans rows 0..3, crossing x 0 with direction -1 and x
    // 4 with direction +1.
    for (int y = std::max(minY, -kRowLimit); y < std::min(maxY, kRowLimit); ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point p = points[i], q = points[(i + 1) % points.size()];
            if (p.y == q.y)
                continue;
            const int lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
            if (yc < lo || yc >= hi)
                continue;
            const double x = p.x + (yc - p.y) * double(q.x - p.x) / double(q.y - p.y);
            crossings.push_back({x, q.y > p.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& c) { return a.x < c.x; });
        std::vector<Span> spans;
        int winding = 0;
        // The interval after crossing i is inside when the running sum is non-zero (winding) or
        // odd (alternate). For the square, -1 after x 0 gives ceil(-0.5) = 0 and ceil(3.5) = 4,
        // the span [0, 4).
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += mode == FillMode::Winding ? crossings[i].dir : 1;
            const bool inside = mode == FillMode::Winding ? winding != 0 : (winding & 1) != 0;
            if (!inside)
                continue;
            // Pixels whose centre lies in [x_i, x_i+1).
            const int x0 = int(std::ceil(crossings[i].x - 0.5));
            const int x1 = int(std::ceil(crossings[i + 1].x - 0.5));
            spans.push_back({x0, x1});
        }
        // Adjacent inside intervals touch and are merged here, and intervals holding no pixel
        // centre are dropped.
        b.append(y, y + 1, normalizeSpans(std::move(spans)));
    }
    return b.take();
}

Region Region::combine(const Region& a, const Region& b, CombineMode mode)
{
    // With a empty, Or and Xor give b while And and Diff give nothing. With b empty, And gives
    // nothing while Or, Xor and Diff give a.
    if (mode == CombineMode::Copy)
        return a;
    if (a.isEmpty())
        return (mode == CombineMode::Or || mode == CombineMode::Xor) ? b : Region();
    if (b.isEmpty())
        return mode == CombineMode::And ? Region() : a;

    static const std::vector<Span> none;
    RegionBuilder out;
    const auto& A = a.bands_;
    const auto& B = b.bands_;
    std::size_t i = 0, j = 0;
    // y steps through every band edge of either region: to a band's top while above it and to its
    // bottom once inside. Spans count only inside a band. Rows [0, 2) x [0, 4) Or rows [1, 3) x
    // [2, 6) give [0, 4) on row 0, [0, 6) on row 1 and [2, 6) on row 2.
    int y = std::min(A.front().top, B.front().top);
    std::vector<Span> spans;
    while (i < A.size() || j < B.size()) {
        const Band* ba = i < A.size() ? &A[i] : nullptr;
        const Band* bb = j < B.size() ? &B[j] : nullptr;
        const int endA = ba ? (y < ba->top ? ba->top : ba->bottom) : INT_MAX;
        const int endB = bb ? (y < bb->top ? bb->top : bb->bottom) : INT_MAX;
        const int y1 = std::min(endA, endB);
        const auto& sa = (ba && y >= ba->top) ? ba->spans : none;
        const auto& sb = (bb && y >= bb->top) ? bb->spans : none;
        spans.clear();
        mergeSpans(sa, sb, mode, spans);
        // Copied because append consumes its spans while this vector is reused for the next slab.
        out.append(y, y1, std::vector<Span>(spans));
        y = y1;
        if (ba && y >= ba->bottom)
            ++i;
        if (bb && y >= bb->bottom)
            ++j;
    }
    return out.take();
}

void Region::offset(int dx, int dy)
{
    for (Band& band : bands_) {
        band.top += dy;
        band.bottom += dy;
        for (Span& s : band.spans) {
            s.left += dx;
            s.right += dx;
        }
    }
}

Region Region::eroded(int dx, int dy) const
{
    // Each step intersects with the original region shifted, not with r. A pixel therefore
    // survives only if every pixel up to dx to either side and dy above and below is in the
    // region. [0, 10) eroded by 2 horizontally leaves [1, 9) after the shifts by 1 and [2, 8)
    // after the shifts by 2.
    Region r = *this;
    for (int k = 1; k <= dx; ++k)
        r = r.intersected(translated(k, 0)).intersected(translated(-k, 0));
    for (int k = 1; k <= dy; ++k)
        r = r.intersected(translated(0, k)).intersected(translated(0, -k));
    return r;
}

RegionKind Region::kind() const
{
    if (bands_.empty())
        return RegionKind::Null;
    // Equal adjacent bands are always merged, so every rectangle is one band with one span and is
    // reported Simple.
    return (bands_.size() == 1 && bands_.front().spans.size() == 1) ? RegionKind::Simple : RegionKind::Complex;
}

Rect Region::boundingBox() const
{
    if (bands_.empty())
        return {};
    Rect box{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
    for (const Band& band : bands_) {
        box.left = std::min(box.left, band.spans.front().left);
        box.right = std::max(box.right, band.spans.back().right);
    }
    return box;
}

bool Region::contains(Point p) const
{
    // The first band whose bottom exceeds p.y is the only one that can hold the row; a p.y above
    // its top falls between bands.
    auto it = std::upper_bound(bands_.begin(), bands_.end(), p.y, [](int y, const Band& b) { return y < b.bottom; });
    if (it == bands_.end() || p.y < it->top)
        return false;
    for (const Span& s : it->spans) {
        if (p.x < s.left)
            return false;
        if (p.x < s.right)
            return true;
    }
    return false;
}

std::vector<Rect> Region::rects() const
{
    std::vector<Rect> out;
    for (const Band& band : bands_)
        for (const Span& s : band.spans)
            out.push_back({s.left, band.top, s.right, band.bottom});
    return out;
}

QRegion Region::toQRegion() const
{
    std::vector<QRect> qrects;
    // rects() yields disjoint rectangles, top to bottom and left to right, converted here to
    // QRect's width and height.
    for (const Rect& r : rects())
        qrects.emplace_back(r.left, r.top, r.width(), r.height());
    QRegion q;
    q.setRects(qrects.data(), int(qrects.size()));
    return q;
}

Region Region::fromQRegion(const QRegion& region)
{
    Region out;
    for (const QRect& r : region)
        out = out.united(fromRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
    return out;
}

}  // namespace raster
