#include "platform/raster/Painter.h"

#include "platform/raster/Internal.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <numbers>

namespace raster {

using namespace detail;

std::optional<Rgb> getPixel(const Surface& surface, int x, int y)
{
    if (!surface.isVisible(x, y))
        return std::nullopt;
    return Rgb::fromPixel(surface.bitmap().row(y)[x]);
}

void setPixel(Surface& surface, int x, int y, Rgb colour)
{
    if (surface.isVisible(x, y))
        surface.bitmap().row(y)[x] = deviceWord(surface, colour);
}

namespace {

// On/off run lengths of the cosmetic pen styles, starting with a drawn run.
struct DashPattern {
    int count;
    int runs[6];
};

const DashPattern* dashPatternOf(PenStyle style)
{
    static const DashPattern dash{2, {18, 6}};
    static const DashPattern dot{2, {3, 3}};
    static const DashPattern dashDot{4, {9, 6, 3, 6}};
    static const DashPattern dashDotDot{6, {9, 3, 3, 3, 3, 3}};
    static const DashPattern alternate{2, {1, 1}};
    switch (style) {
    case PenStyle::Dash: return &dash;
    case PenStyle::Dot: return &dot;
    case PenStyle::DashDot: return &dashDot;
    case PenStyle::DashDotDot: return &dashDotDot;
    case PenStyle::Alternate: return &alternate;
    default: return nullptr;
    }
}

// Draws the pixels of lines in one pen, keeping the dash position from segment to segment.
class LineStroker {
public:
    explicit LineStroker(Surface& s)
        : s_(s),
          px_(s.bitmap()),
          word_(deviceWord(s, s.pen().colour)),
          gapWord_(deviceWord(s, s.backgroundColour())),
          width_(std::max(1, s.pen().width)),
          pattern_(width_ == 1 ? dashPatternOf(s.pen().style) : nullptr)
    {
    }

    // Bresenham from a to b, leaving out b.
    void segment(Point a, Point b)
    {
        // Solid one-pixel horizontal and vertical lines (most of what faces draw) are filled as runs.
        if (!pattern_ && width_ == 1 && (a.x == b.x || a.y == b.y)) {
            if (a.y == b.y)
                fillWord(s_, a.x <= b.x ? Rect{a.x, a.y, b.x, a.y + 1} : Rect{b.x + 1, a.y, a.x + 1, a.y + 1}, word_);
            else
                fillWord(s_, a.y <= b.y ? Rect{a.x, a.y, a.x + 1, b.y} : Rect{a.x, b.y + 1, a.x + 1, a.y + 1}, word_);
            return;
        }
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int stepX = a.x < b.x ? 1 : -1, stepY = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        int x = a.x, y = a.y;
        while (x != b.x || y != b.y) {
            pixel(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += stepX;
            }
            if (e2 <= dx) {
                err += dx;
                y += stepY;
            }
        }
    }

    // One pixel of the stroke: drawn, or a gap of the pattern.
    void pixel(int x, int y)
    {
        bool on = true;
        if (pattern_) {
            on = (run_ % 2) == 0;
            if (++inRun_ >= pattern_->runs[run_]) {
                inRun_ = 0;
                run_ = (run_ + 1) % pattern_->count;
            }
        }
        if (!on) {
            if (s_.isOpaque())
                plot(s_, px_, x, y, gapWord_);
            return;
        }
        if (width_ == 1) {
            plot(s_, px_, x, y, word_);
            return;
        }
        const int x0 = x - (width_ - 1) / 2, y0 = y - (width_ - 1) / 2;
        fillWord(s_, {x0, y0, x0 + width_, y0 + width_}, word_);
    }

private:
    Surface& s_;
    Pixels px_;
    std::uint32_t word_;
    std::uint32_t gapWord_;
    int width_;
    const DashPattern* pattern_;
    int run_ = 0;
    int inRun_ = 0;
};

}  // namespace

void polyline(Surface& surface, std::span<const Point> points)
{
    if (surface.pen().style == PenStyle::Null || points.size() < 2)
        return;
    LineStroker stroker(surface);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        stroker.segment(points[i], points[i + 1]);
}

void lineTo(Surface& surface, Point to)
{
    const Point from = surface.moveTo(to);
    const Point pts[2] = {from, to};
    polyline(surface, pts);
}

void fillRect(Surface& surface, const Rect& rect, const Brush& brush)
{
    if (brush.style == BrushStyle::Null)
        return;
    fillWord(surface, rect, deviceWord(surface, brush.colour));
}

void rectangle(Surface& surface, int left, int top, int right, int bottom)
{
    const Rect r = Rect{left, top, right, bottom}.normalized();
    if (r.isEmpty())
        return;
    const Pen& pen = surface.pen();
    const Brush& brush = surface.brush();
    if (pen.style == PenStyle::Null) {
        fillRect(surface, {r.left, r.top, r.right - 1, r.bottom - 1}, brush);
        return;
    }
    const int w = std::max(1, pen.width);
    const bool solidOutline = w > 1 || dashPatternOf(pen.style) == nullptr;
    // One even block: the usual way a filled rectangle is drawn with a pen of the fill colour.
    if (solidOutline && brush.style == BrushStyle::Solid && brush.colour == pen.colour) {
        fillRect(surface, r, brush);
        return;
    }
    fillRect(surface, r.inflated(-w, -w), brush);
    if (!solidOutline) {
        const Point pts[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
        polyline(surface, pts);
        return;
    }
    const std::uint32_t word = deviceWord(surface, pen.colour);
    const int t = std::min(w, r.height()), l = std::min(w, r.width());
    fillWord(surface, {r.left, r.top, r.right, r.top + t}, word);
    fillWord(surface, {r.left, std::max(r.top + t, r.bottom - t), r.right, r.bottom}, word);
    fillWord(surface, {r.left, r.top + t, r.left + l, r.bottom - t}, word);
    fillWord(surface, {std::max(r.left + l, r.right - l), r.top + t, r.right, r.bottom - t}, word);
}

namespace {
// The row span [x0, x1) of the pixels of the ellipse in box on row y (empty when x1 <= x0);
// the same pixels as Region::fromEllipse.
void ellipseRow(const Rect& box, int y, int& x0, int& x1)
{
    x0 = x1 = 0;
    if (y < box.top || y >= box.bottom)
        return;
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = box.width() / 2.0, ry = box.height() / 2.0;
    const double dy = (y + 0.5 - cy) / ry;
    if (dy * dy > 1.0)
        return;
    const double half = rx * std::sqrt(1.0 - dy * dy) + 1e-9;
    x0 = std::max(box.left, int(std::ceil(cx - half - 0.5)));
    x1 = std::min(box.right, int(std::floor(cx + half - 0.5)) + 1);
}

double angleOf(double x, double y, double cx, double cy)
{
    // Counter-clockwise as seen on the screen, where y grows downwards.
    double a = std::atan2(-(y - cy), x - cx);
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}
}  // namespace

void arc(Surface& surface, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    if (surface.pen().style == PenStyle::Null)
        return;
    const Rect box = Rect{left, top, right, bottom}.normalized();
    if (box.isEmpty())
        return;
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double a0 = angleOf(xStart, yStart, cx, cy), a1 = angleOf(xEnd, yEnd, cx, cy);
    const bool whole = a0 == a1;
    double sweep = a1 - a0;
    if (sweep < 0)
        sweep += 2 * std::numbers::pi;
    const Pixels px(surface.bitmap());

    // The outline is every pixel of the filled ellipse that has a 4-neighbour outside it.
    // Pixels are collected with their angle from the start ray, so that a dashed or dotted
    // pen runs its pattern counter-clockwise along the curve.
    struct OutlinePixel {
        double angle;
        int x;
        int y;
    };
    std::vector<OutlinePixel> outline;
    // Only rows and columns of the bitmap can show anything.
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, px.height); ++y) {
        int x0, x1, ax0, ax1, bx0, bx1;
        ellipseRow(box, y, x0, x1);
        if (x1 <= x0)
            continue;
        ellipseRow(box, y - 1, ax0, ax1);
        ellipseRow(box, y + 1, bx0, bx1);
        const int innerL = std::max({x0 + 1, ax0, bx0}), innerR = std::min({x1 - 1, ax1, bx1});
        for (int x = std::max(x0, 0); x < std::min(x1, px.width); ++x) {
            if (x >= innerL && x < innerR) {
                x = innerR - 1;
                continue;
            }
            double a = angleOf(x + 0.5, y + 0.5, cx, cy) - a0;
            if (a < 0)
                a += 2 * std::numbers::pi;
            if (!whole && a > sweep)
                continue;
            outline.push_back({a, x, y});
        }
    }
    std::sort(outline.begin(), outline.end(), [](const OutlinePixel& p, const OutlinePixel& q) { return p.angle < q.angle; });
    LineStroker stroker(surface);
    for (const OutlinePixel& p : outline)
        stroker.pixel(p.x, p.y);
}

void fillRegion(Surface& surface, const Region& region, const Brush& brush)
{
    if (brush.style == BrushStyle::Null)
        return;
    const std::uint32_t word = deviceWord(surface, brush.colour);
    for (const Rect& r : region.rects())
        fillWord(surface, r, word);
}

void frameRegion(Surface& surface, const Region& region, const Brush& brush, int width, int height)
{
    fillRegion(surface, region.subtracted(region.eroded(std::max(0, width), std::max(0, height))), brush);
}

void drawFocusRect(Surface& surface, const Rect& rect)
{
    const Rect r = rect;
    if (r.isEmpty())
        return;
    const Pixels px(surface.bitmap());
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) == 0 && visible(surface, px, x, y))
            px.row(y)[x] ^= 0x00FFFFFFu;
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        if (r.bottom - 1 > r.top)
            invert(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 > r.left)
            invert(r.right - 1, y);
    }
}

}  // namespace raster
