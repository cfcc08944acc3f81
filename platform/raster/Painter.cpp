#include "platform/raster/Painter.h"

#include "platform/raster/Ellipse.h"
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
                fillWord(s_, px_, a.x <= b.x ? Rect{a.x, a.y, b.x, a.y + 1} : Rect{b.x + 1, a.y, a.x + 1, a.y + 1}, word_);
            else
                fillWord(s_, px_, a.y <= b.y ? Rect{a.x, a.y, a.x + 1, b.y} : Rect{a.x, b.y + 1, a.x + 1, a.y + 1}, word_);
            return;
        }
        // Along the axis of the larger extent, one pixel per step; the other coordinate is the
        // ideal line's, rounded to the nearest pixel, and at an exact half to the smaller
        // coordinate. The rounding depends only on the ideal line, so a line covers the same
        // pixels whichever end it is drawn from. `err` is 2·D times the ideal offset's distance
        // from the pixel's, kept within half a pixel on the side that the rounding allows.
        const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
        const std::int64_t rise = xMajor ? std::llabs(dy) : std::llabs(dx);
        const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
        const int minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
        // Moving towards larger minor coordinates a tie stays behind; moving towards smaller ones it steps.
        const bool stepOnTie = minorStep < 0;
        std::int64_t err = 0;
        int major = xMajor ? a.x : a.y, minor = xMajor ? a.y : a.x;
        for (std::int64_t i = 0; i < steps; ++i) {
            if (xMajor)
                pixel(major, minor);
            else
                pixel(minor, major);
            major += majorStep;
            err += 2 * rise;
            if (err > steps || (stepOnTie && err == steps)) {
                minor += minorStep;
                err -= 2 * steps;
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
        fillWord(s_, px_, {x0, y0, x0 + width_, y0 + width_}, word_);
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
    const Pen& pen = surface.pen();
    const Brush& brush = surface.brush();
    // A rectangle one pixel wide or high is all outline: one line of the pen, ends included;
    // a single pixel draws nothing.
    if (r.width() < 2 || r.height() < 2) {
        if (r.isEmpty() || (r.width() == 1 && r.height() == 1) || pen.style == PenStyle::Null)
            return;
        if (std::max(1, pen.width) > 1 || dashPatternOf(pen.style) == nullptr) {
            fillWord(surface, r, deviceWord(surface, pen.colour));
            return;
        }
        const Point ends[2] = {{r.left, r.top}, {r.right - (r.width() == 1 ? 1 : 0), r.bottom - (r.height() == 1 ? 1 : 0)}};
        polyline(surface, ends);
        return;
    }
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
double angleOf(double x, double y, double cx, double cy)
{
    // Counter-clockwise as seen on the screen, where y grows downwards.
    double a = std::atan2(-(y - cy), x - cx);
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}

// Boxes up to this size (every real one) have their whole outline walked, so that the pen's
// pattern and the left-out final pixel do not depend on how much of it the bitmap shows.
constexpr std::int64_t kWholeOutlineLimit = 1 << 14;
}  // namespace

void arc(Surface& surface, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    if (surface.pen().style == PenStyle::Null)
        return;
    const Rect box = Rect{left, top, right, bottom}.normalized();
    if (box.isEmpty())
        return;
    const double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
    const double a0 = angleOf(xStart, yStart, cx, cy), a1 = angleOf(xEnd, yEnd, cx, cy);
    const bool whole = a0 == a1;
    double sweep = a1 - a0;
    if (sweep < 0)
        sweep += 2 * std::numbers::pi;
    const Pixels px(surface.bitmap());
    const PixelEllipse ellipse(box);
    const bool walkWhole = std::int64_t{box.right} - box.left <= kWholeOutlineLimit &&
                           std::int64_t{box.bottom} - box.top <= kWholeOutlineLimit;
    const int yFrom = walkWhole ? box.top : std::max(box.top, 0);
    const int yTo = walkWhole ? box.bottom : std::min(box.bottom, px.height);

    // The outline is every pixel of the filled ellipse that has a 4-neighbour outside it: the
    // pixels of the integer ellipse's curve. Pixels are collected with their angle from the start
    // ray, so that a dashed or dotted pen runs its pattern counter-clockwise along the curve.
    struct OutlinePixel {
        double angle;
        int x;
        int y;
    };
    std::vector<OutlinePixel> outline;
    for (int y = yFrom; y < yTo; ++y) {
        int x0, x1, ax0, ax1, bx0, bx1;
        ellipse.row(y, x0, x1);
        if (x1 <= x0)
            continue;
        ellipse.row(std::int64_t{y} - 1, ax0, ax1);
        ellipse.row(std::int64_t{y} + 1, bx0, bx1);
        const int innerL = std::max({x0 + 1, ax0, bx0}), innerR = std::min({x1 - 1, ax1, bx1});
        const int xFrom = walkWhole ? x0 : std::max(x0, 0);
        const int xTo = walkWhole ? x1 : std::min(x1, px.width);
        for (int x = xFrom; x < xTo; ++x) {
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
    std::sort(outline.begin(), outline.end(), [](const OutlinePixel& p, const OutlinePixel& q) {
        return p.angle != q.angle ? p.angle < q.angle : (p.y != q.y ? p.y < q.y : p.x < q.x);
    });
    // As a line leaves out its end point, the arc leaves out its final pixel: a whole ellipse
    // misses the pixel just before the ray it starts and ends on.
    if (!outline.empty())
        outline.pop_back();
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
    // The dots lie an even number of steps from the top-right corner.
    auto invert = [&](int x, int y) {
        if (((x - (r.right - 1) + y - r.top) & 1) == 0 && visible(surface, px, x, y))
            px.row(y)[x] ^= 0x00FFFFFFu;
    };
    // Four sides, clockwise from the top-left corner, each without its last pixel: every pixel
    // of the outline once. Where two sides fall on the same pixels (a rectangle one pixel wide
    // or high) the second inversion undoes the first, and only the ends stay dotted.
    for (int x = r.left; x < r.right - 1; ++x)
        invert(x, r.top);
    for (int y = r.top; y < r.bottom - 1; ++y)
        invert(r.right - 1, y);
    for (int x = r.right - 1; x > r.left; --x)
        invert(x, r.bottom - 1);
    for (int y = r.bottom - 1; y > r.top; --y)
        invert(r.left, y);
}

}  // namespace raster
