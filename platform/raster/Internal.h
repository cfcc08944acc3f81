#pragma once
// Helpers shared by the drawing operations (not part of the layer's interface).

#include "platform/raster/Surface.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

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

// Sets n words from p on. Long runs go to the C library's wide-character fill where a wide
// character is a 32-bit word (glibc picks a vector version for the processor at load time);
// short ones and other platforms take a plain loop.
inline void fillWords(std::uint32_t* p, qsizetype n, std::uint32_t word)
{
#if defined(__GLIBC__) && WCHAR_MAX > 0xFFFF
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    if (n >= 16) {
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(word), std::size_t(n));
        return;
    }
#endif
    std::fill_n(p, n, word);
}

// Calls f(rect) for every visible rectangle of r: r clipped to the bitmap and cut by the clip
// region into the parts of its bands and spans.
template <class F>
void forEachVisibleRect(const Surface& s, Rect r, F&& f)
{
    r = r.intersected(s.bitmap().rect());
    if (r.isEmpty())
        return;
    const Region* clip = s.clipRegion();
    if (!clip) {
        f(r);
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
            f(Rect{std::max(span.left, r.left), y0, std::min(span.right, r.right), y1});
        }
    }
}

// Calls f(y, x0, x1) for every visible run [x0, x1) of row y inside r: clipped to the bitmap and to
// the clip region. Runs come band by band, so the order of rows is not strictly top to bottom.
template <class F>
void forEachVisibleRun(const Surface& s, Rect r, F&& f)
{
    forEachVisibleRect(s, r, [&f](const Rect& part) {
        for (int y = part.top; y < part.bottom; ++y)
            f(y, part.left, part.right);
    });
}

// Direct access to a bitmap's words for the length of one operation. Taking it makes the
// bitmap's pixels its own (an implicitly shared QImage is copied first), once, so that the
// loops below need no per-pixel checks.
struct Pixels {
    std::uint32_t* bits = nullptr;
    qsizetype stride = 0;  // in words
    int width = 0;
    int height = 0;

    explicit Pixels(Bitmap& b) : width(b.width()), height(b.height())
    {
        if (!b.isNull()) {
            bits = reinterpret_cast<std::uint32_t*>(b.image().bits());
            stride = b.image().bytesPerLine() / 4;
        }
    }
    std::uint32_t* row(int y) const { return bits + y * stride; }
    bool inside(int x, int y) const { return unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height); }
};

// Read-only counterpart of Pixels.
struct ConstPixels {
    const std::uint32_t* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;

    explicit ConstPixels(const Bitmap& b) : width(b.width()), height(b.height())
    {
        if (!b.isNull()) {
            bits = reinterpret_cast<const std::uint32_t*>(b.image().constBits());
            stride = b.image().bytesPerLine() / 4;
        }
    }
    const std::uint32_t* row(int y) const { return bits + y * stride; }
    bool inside(int x, int y) const { return unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height); }
};

// Whether a pixel may be drawn, with the bitmap's size already at hand.
inline bool visible(const Surface& s, const Pixels& px, int x, int y)
{
    if (!px.inside(x, y))
        return false;
    const Region* clip = s.clipRegion();
    return !clip || clip->contains(x, y);
}

// Fills a rectangle already clipped with one stored word, row by row; a one-pixel column (the
// sides of a face's rings) as a single strided walk.
inline void fillRectWords(const Pixels& px, const Rect& c, std::uint32_t word)
{
    std::uint32_t* p = px.row(c.top) + c.left;
    const int n = c.width();
    if (n == 1) {
        for (int y = c.top; y < c.bottom; ++y, p += px.stride)
            *p = word;
        return;
    }
    for (int y = c.top; y < c.bottom; ++y, p += px.stride)
        fillWords(p, n, word);
}

// Fills the visible part of r with one stored word, through pixels already taken.
inline void fillWord(const Surface& s, const Pixels& px, const Rect& r, std::uint32_t word)
{
    if (!px.bits)
        return;
    if (!s.clipRegion()) {
        const Rect c = r.intersected(Rect{0, 0, px.width, px.height});
        if (!c.isEmpty())
            fillRectWords(px, c, word);
        return;
    }
    forEachVisibleRect(s, r, [&](const Rect& part) { fillRectWords(px, part, word); });
}

// Fills the visible part of r with one stored word.
inline void fillWord(Surface& s, const Rect& r, std::uint32_t word)
{
    if (s.bitmap().isNull())
        return;
    fillWord(s, Pixels(s.bitmap()), r, word);
}

// Writes one pixel when it is visible.
inline void plot(Surface& s, const Pixels& px, int x, int y, std::uint32_t word)
{
    if (visible(s, px, x, y))
        px.row(y)[x] = word;
}

}  // namespace raster::detail
