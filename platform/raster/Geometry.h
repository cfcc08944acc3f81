#pragma once
// Small value types of the drawing layer: a colour, a point, a size and a rectangle.
// Rectangles follow the device-context convention: right and bottom are exclusive,
// so (2, 3, 4, 5) covers the pixels x = 2..3 and y = 3..4.

#include <algorithm>
#include <cstdint>

namespace raster {

// A plain RGB colour laid out as a colour reference: red in bits 0-7, green in 8-15,
// blue in 16-23, the top byte zero.
class Rgb {
public:
    constexpr Rgb() = default;
    constexpr Rgb(int red, int green, int blue)
        : value_(std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 | std::uint32_t(blue & 0xFF) << 16)
    {
    }
    // From a colour reference (0x00BBGGRR); the top byte is dropped.
    static constexpr Rgb fromRef(std::uint32_t ref) { return Rgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }
    // From a pixel word of a 32-bit image (0xAARRGGBB); alpha is ignored.
    static constexpr Rgb fromPixel(std::uint32_t px) { return Rgb((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF); }

    constexpr int red() const { return int(value_ & 0xFF); }
    constexpr int green() const { return int((value_ >> 8) & 0xFF); }
    constexpr int blue() const { return int((value_ >> 16) & 0xFF); }
    // The colour reference 0x00BBGGRR.
    constexpr std::uint32_t ref() const { return value_; }
    // The opaque pixel word of a 32-bit image, 0xFFRRGGBB.
    constexpr std::uint32_t pixel() const
    {
        return 0xFF000000u | std::uint32_t(red()) << 16 | std::uint32_t(green()) << 8 | std::uint32_t(blue());
    }

    friend constexpr bool operator==(Rgb a, Rgb b) { return a.value_ == b.value_; }

private:
    std::uint32_t value_ = 0;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    // No pixel inside (also true for a rectangle given with its corners in the wrong order).
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    constexpr void translate(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    [[nodiscard]] constexpr Rect translated(int dx, int dy) const { Rect r = *this; r.translate(dx, dy); return r; }
    // Grows by dx on the left and right and by dy on the top and bottom (negative shrinks).
    constexpr void inflate(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    [[nodiscard]] constexpr Rect inflated(int dx, int dy) const { Rect r = *this; r.inflate(dx, dy); return r; }
    // Swaps corners given in the wrong order, so that left <= right and top <= bottom.
    [[nodiscard]] constexpr Rect normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    // The common part; empty results come back as (0, 0, 0, 0).
    [[nodiscard]] constexpr Rect intersected(const Rect& o) const
    {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.isEmpty() ? Rect{} : r;
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace raster
