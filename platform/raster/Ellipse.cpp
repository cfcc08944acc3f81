#include "platform/raster/Ellipse.h"

#include <algorithm>
#include <cmath>

namespace raster::detail {

namespace {

using Wide = unsigned __int128;

// Up to this width and height the products below stay within 128 bits.
constexpr std::int64_t kExactLimit = std::int64_t(1) << 30;

// The largest m with m * m <= n.
std::uint64_t squareRootFloor(Wide n)
{
    auto m = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (Wide(m) * m > n)
        --m;
    while (Wide(m + 1) * (m + 1) <= n)
        ++m;
    return m;
}

}  // namespace

PixelEllipse::PixelEllipse(const Rect& pixels)
{
    left_ = pixels.left;
    top_ = pixels.top;
    width_ = std::max<std::int64_t>(0, std::int64_t{pixels.right} - pixels.left);
    height_ = std::max<std::int64_t>(0, std::int64_t{pixels.bottom} - pixels.top);
    if (width_ == 0 || height_ == 0)
        width_ = height_ = 0;
}

void PixelEllipse::row(std::int64_t y, int& x0, int& x1) const
{
    x0 = x1 = 0;
    const std::int64_t j = y - top_;
    if (j < 0 || j >= height_)
        return;
    // In half-pixel units from the block's centre, the ellipse is (X / W)² + (Y / H)² <= 1 with
    // W and H the block's width and height; pixel i's centre lies at X = 2i + 1 - W, and row
    // j's at Y = 2j + 1 - H.
    const std::int64_t w = width_, h = height_;
    const std::int64_t offsetY = 2 * j + 1 - h;
    // The row's pixels have |X| <= m, where m² H² <= W² (H² - Y²): exact for any block that
    // fits a screen many times over, within a pixel for the wildest coordinates.
    std::int64_t m = 0;
    if (w <= kExactLimit && h <= kExactLimit) {
        const Wide bound = Wide(w) * Wide(w) * Wide(h * h - offsetY * offsetY) / (Wide(h) * Wide(h));
        m = std::int64_t(squareRootFloor(bound));
    } else {
        const long double t = static_cast<long double>(offsetY) / static_cast<long double>(h);
        m = std::int64_t(std::floor(static_cast<long double>(w) * std::sqrt(std::max(0.0L, 1.0L - t * t))));
    }
    // X runs over the numbers of the same parity as W - 1.
    if (((m - (w - 1)) & 1) != 0)
        --m;
    if (m < 0)
        return;
    x0 = int(left_ + (w - 1 - m) / 2);
    x1 = int(left_ + (w - 1 + m) / 2 + 1);
}

}  // namespace raster::detail
