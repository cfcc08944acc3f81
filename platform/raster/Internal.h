#pragma once
// Helpers shared by the drawing operations (not part of the layer's interface).

#include "platform/raster/Surface.h"

#include <algorithm>
#include <cstdint>

namespace raster::detail {

inline constexpr std::uint32_t kBlackWord = 0xFF000000u;
inline constexpr std::uint32_t kWhiteWord = 0xFFFFFFFFu;

// A colour as the word stored on this surface: monochrome surfaces take white for light colours.
inline std::uint32_t deviceWord(const Surface& s, Rgb c)
{
    if (!s.isMonochrome())
        return c.pixel();
    return c.red() + c.green() + c.blue() >= 384 ? kWhiteWord : kBlackWord;
}

// Calls f(y, x0, x1) for every visible run [x0, x1) of row y inside r: clipped to the bitmap and to
// the clip region. Runs come band by band, so the order of rows is not strictly top to bottom.
template <class F>
void forEachVisibleRun(const Surface& s, Rect r, F&& f)
{
    r = r.intersected(s.bitmap().rect());
    if (r.isEmpty())
        return;
    const Region* clip = s.clipRegion();
    if (!clip) {
        for (int y = r.top; y < r.bottom; ++y)
            f(y, r.left, r.right);
        return;
    }
    for (const Region::Band& band : clip->bands()) {
        if (band.bottom <= r.top)
            continue;
        if (band.top >= r.bottom)
            break;
        const int y0 = std::max(band.top, r.top), y1 = std::min(band.bottom, r.bottom);
        for (const Region::Span& span : band.spans) {
            if (span.right <= r.left)
                continue;
            if (span.left >= r.right)
                break;
            const int x0 = std::max(span.left, r.left), x1 = std::min(span.right, r.right);
            for (int y = y0; y < y1; ++y)
                f(y, x0, x1);
        }
    }
}

// Fills the visible part of r with one stored word (no clipping beyond bitmap and clip region).
inline void fillWord(Surface& s, const Rect& r, std::uint32_t word)
{
    Bitmap& bm = s.bitmap();
    forEachVisibleRun(s, r, [&](int y, int x0, int x1) { std::fill(bm.row(y) + x0, bm.row(y) + x1, word); });
}

// Writes one pixel when it is visible.
inline void plot(Surface& s, int x, int y, std::uint32_t word)
{
    if (s.isVisible(x, y))
        s.bitmap().row(y)[x] = word;
}

}  // namespace raster::detail
