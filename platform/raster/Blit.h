#pragma once
// Block transfers with ternary raster operations.
//
// A raster operation code's bits 16..23 hold the result for each combination of pattern (P, the
// selected brush), source (S) and destination (D) bits: result bit = (code >> (16 + 4P + 2S + D)) & 1.
// Every code is evaluated this way, bit by bit; common codes take faster paths with the same results.
//
// Colour and monochrome meet as on the platform:
// - colour source onto a monochrome destination: source pixels equal to the SOURCE surface's
//   background colour become white (1), all others black (0);
// - monochrome source onto a colour destination: black (0) becomes the DESTINATION surface's
//   text colour and white (1) its background colour;
// - the brush on a monochrome destination is white when light, black otherwise.

#include "platform/raster/Surface.h"

#include <cstdint>

namespace raster {

namespace rop {
inline constexpr std::uint32_t Blackness = 0x00000042;
inline constexpr std::uint32_t NotSrcErase = 0x001100A6;
inline constexpr std::uint32_t DstAndNotSrc = 0x00220326;   // D AND NOT S
inline constexpr std::uint32_t NotSrcCopy = 0x00330008;
inline constexpr std::uint32_t SrcErase = 0x00440328;
inline constexpr std::uint32_t DstInvert = 0x00550009;
inline constexpr std::uint32_t PatInvert = 0x005A0049;
inline constexpr std::uint32_t SrcInvert = 0x00660046;
inline constexpr std::uint32_t SrcAnd = 0x008800C6;
inline constexpr std::uint32_t SrcSelectPat = 0x00B8074A;   // S ? D : P (keeps D where S is 1, takes P where 0)
inline constexpr std::uint32_t MergePaint = 0x00BB0226;
inline constexpr std::uint32_t MergeCopy = 0x00C000CA;
inline constexpr std::uint32_t SrcCopy = 0x00CC0020;
inline constexpr std::uint32_t SrcPaint = 0x00EE0086;
inline constexpr std::uint32_t PatCopy = 0x00F00021;
inline constexpr std::uint32_t PatPaint = 0x00FB0A09;
inline constexpr std::uint32_t Whiteness = 0x00FF0062;

// The result of one operation on three words, bit by bit (the reference for every fast path).
constexpr std::uint32_t evaluate(std::uint32_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    const unsigned table = (code >> 16) & 0xFF;
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((table >> i) & 1))
            continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}
// Whether the operation reads the source / the pattern at all.
constexpr bool usesSource(std::uint32_t code)
{
    const unsigned t = (code >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}
constexpr bool usesPattern(std::uint32_t code)
{
    const unsigned t = (code >> 16) & 0xFF;
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}
}  // namespace rop

// dest (x, y, w, h) = op(brush, source (sx, sy), dest). Clipped to the destination's bitmap and
// clip region; source pixels outside the source bitmap count as black. source may be nullptr
// (or the same surface) when the operation does not read it. Non-positive sizes do nothing.
void bitBlt(Surface& dest, int x, int y, int w, int h, const Surface* source, int sx, int sy, std::uint32_t code);

// As bitBlt, the source rectangle (sx, sy, sw, sh) stretched or shrunk to (x, y, w, h) by
// nearest pixel (the platform's COLORONCOLOR mode: dropped rows and columns are simply left out).
// A negative width or height on one side only mirrors along that axis.
void stretchBlt(Surface& dest, int x, int y, int w, int h, const Surface* source, int sx, int sy, int sw, int sh,
                std::uint32_t code);

// bitBlt with no source: the selected brush and the destination only.
void patBlt(Surface& dest, int x, int y, int w, int h, std::uint32_t code);

// Draws a decoded image with its alpha channel over the destination, scaled to `target`
// (smoothly), clipped. For icons, whose transparency is their own mask.
void drawImage(Surface& dest, const Rect& target, const QImage& image);

}  // namespace raster
