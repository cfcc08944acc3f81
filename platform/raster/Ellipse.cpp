#include "platform/raster/Ellipse.h"

#include <algorithm>
#include <cmath>

namespace raster::detail {

namespace {
// Radii up to this are traced step by step; the decision values then stay well inside 64 bits
// (below 2^60). Anything larger is far beyond any screen and is worked out row by row.
constexpr std::int64_t kTraceLimit = (1 << 14) - 1;
}  // namespace

MidpointEllipse::MidpointEllipse(const Rect& pixels)
{
    top_ = pixels.top;
    bottom_ = pixels.bottom;
    const std::int64_t width = std::int64_t{pixels.right} - pixels.left;
    const std::int64_t height = std::int64_t{pixels.bottom} - pixels.top;
    if (width <= 0 || height <= 0) {
        bottom_ = top_;  // no rows
        return;
    }
    rx_ = (width - 1) / 2;
    ry_ = (height - 1) / 2;
    centreLeft_ = pixels.left + rx_;
    centreRight_ = std::int64_t{pixels.right} - 1 - rx_;
    centreTop_ = pixels.top + ry_;
    centreBottom_ = std::int64_t{pixels.bottom} - 1 - ry_;
    if (rx_ > kTraceLimit || ry_ > kTraceLimit)
        return;

    halfWidths_.assign(std::size_t(ry_ + 1), 0);
    const std::int64_t a = rx_, b = ry_;
    if (b == 0) {
        halfWidths_[0] = std::int32_t(a);  // a single row: the curve is the row itself
        return;
    }
    const std::int64_t a2 = a * a, b2 = b * b;
    // The curve's pixel in row y lies x columns out; a row's half-width is its outermost curve pixel.
    auto plot = [&](std::int64_t x, std::int64_t y) {
        halfWidths_[std::size_t(y)] = std::max(halfWidths_[std::size_t(y)], std::int32_t(std::min(x, a)));
    };
    // The quadrant from the top (0, b) clockwise to (a, 0). Decision values are four times the
    // ellipse function b²x² + a²y² - a²b² at the midpoint between the two candidate pixels.
    std::int64_t x = 0, y = b;
    plot(x, y);
    // While the curve at the next midpoint is flatter than 45 degrees: a step right each time, and
    // down too when that midpoint lies on or outside the curve.
    std::int64_t d = 4 * b2 - 4 * a2 * b + a2;
    while (a2 * (2 * y - 1) > 2 * b2 * (x + 1)) {
        if (d < 0) {
            d += 4 * b2 * (2 * x + 3);
        } else {
            d += 4 * (b2 * (2 * x + 3) + a2 * (2 - 2 * y));
            --y;
        }
        ++x;
        plot(x, y);
    }
    // Where it is steeper: a step down each time, and right too when the midpoint beside lies
    // inside the curve.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y > 0) {
        if (d < 0) {
            d += 4 * (b2 * (2 * x + 2) + a2 * (3 - 2 * y));
            ++x;
        } else {
            d += 4 * a2 * (3 - 2 * y);
        }
        --y;
        plot(x, y);
    }
    // The quadrant ends at (a, 0), on the curve itself; a flat ellipse reaches the middle row
    // before its last columns, which belong to that row.
    halfWidths_[0] = std::int32_t(a);
}

std::int64_t MidpointEllipse::halfWidth(std::int64_t j) const
{
    if (!halfWidths_.empty())
        return halfWidths_[std::size_t(j)];
    // Worked out from the curve x(y): where it is steep, the pixel nearest to it in this row;
    // where it is flat, the last column whose curve height still rounds to this row.
    if (ry_ == 0)
        return rx_;
    auto curveX = [&](double y) {
        const double t = y / double(ry_);
        return double(rx_) * std::sqrt(std::max(0.0, 1.0 - t * t));
    };
    const auto steep = std::int64_t(std::floor(curveX(double(j)) + 0.5));
    const auto flat = j > 0 ? std::int64_t(std::ceil(curveX(double(j) - 0.5))) - 1 : rx_;
    return std::min(rx_, std::max(steep, flat));
}

void MidpointEllipse::row(std::int64_t y, int& x0, int& x1) const
{
    x0 = x1 = 0;
    if (y < top_ || y >= bottom_)
        return;
    const std::int64_t j = y <= centreTop_ ? centreTop_ - y : (y >= centreBottom_ ? y - centreBottom_ : 0);
    const std::int64_t half = halfWidth(j);
    x0 = int(centreLeft_ - half);
    x1 = int(centreRight_ + half + 1);
}

}  // namespace raster::detail
