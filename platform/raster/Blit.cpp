/*
 * Implements the block transfers declared in Blit.h. bitBlt, stretchBlt and patBlt all pass
 * through transfer, which drops operations that need a missing brush or source and snapshots a
 * copy within one surface. It then walks each visible run of the destination. For each run it
 * gathers source words, mapped for stretching or mirroring and converted by SourceReader, into a
 * per-thread row buffer, and hands them to applyRun. drawImage instead paints through QPainter and
 * then re-maps a monochrome destination's pixels.
 */
#include "platform/raster/Blit.h"

#include "platform/raster/Internal.h"

#include <QPainter>
#include <climits>
#include <cstdlib>
#include <vector>

namespace raster {

using namespace detail;

namespace {

// How source words become destination words when the two formats differ (see Blit.h).
struct SourceReader {
    enum class Kind { Same, ColourToMono, MonoToColour } kind = Kind::Same;
    std::uint32_t sourceBackground = 0;  // colour to mono: the colour that becomes white
    std::uint32_t zeroWord = 0;          // mono to colour: black becomes this
    std::uint32_t oneWord = 0;           // mono to colour: white becomes this

    SourceReader(const Surface& source, const Surface& dest)
    {
        if (!source.isMonochrome() && dest.isMonochrome()) {
            kind = Kind::ColourToMono;
            // The alpha byte is masked off here and in convert, so only the RGB channels are
            // compared.
            sourceBackground = source.backgroundColour().pixel() & 0x00FFFFFFu;
        } else if (source.isMonochrome() && !dest.isMonochrome()) {
            kind = Kind::MonoToColour;
            zeroWord = dest.textColour().pixel();
            oneWord = dest.backgroundColour().pixel();
        }
    }

    std::uint32_t convert(std::uint32_t w) const
    {
        switch (kind) {
        case Kind::Same: return w;
        // For example, with background 0xFFFFFFFF every source word whose low 24 bits are 0xFFFFFF
        // becomes kWhiteWord, and any other colour becomes kBlackWord.
        case Kind::ColourToMono: return (w & 0x00FFFFFFu) == sourceBackground ? kWhiteWord : kBlackWord;
        // Any nonzero RGB counts as white, so a monochrome source needs no exact white word.
        case Kind::MonoToColour: return (w & 0x00FFFFFFu) ? oneWord : zeroWord;
        }
        return w;
    }
};

// Applies op(p, s, d) over a destination run, the source words given in src (may be null).
template <class Op>
void runOp(std::uint32_t* d, const std::uint32_t* src, int n, std::uint32_t p, Op op)
{
    // The operation's result is masked to RGB and made opaque, since inverting codes such as 0x33
    // would otherwise clear or set the alpha byte.
    for (int i = 0; i < n; ++i)
        d[i] = (op(p, src ? src[i] : 0u, d[i]) & 0x00FFFFFFu) | 0xFF000000u;
}

// One run of an operation: a fast path for the common codes, the bit-by-bit evaluator otherwise.
void applyRun(std::uint32_t code, std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t p)
{
    using U = std::uint32_t;
    // Bits 16..23 are the truth table, so SrcCopy 0x00CC0020 selects case 0xCC; the low 16 bits
    // never affect the result.
    switch ((code >> 16) & 0xFF) {
    case 0xCC: runOp(d, s, n, p, [](U, U s_, U) { return s_; }); return;
    case 0x88: runOp(d, s, n, p, [](U, U s_, U d_) { return s_ & d_; }); return;
    case 0xEE: runOp(d, s, n, p, [](U, U s_, U d_) { return s_ | d_; }); return;
    case 0x66: runOp(d, s, n, p, [](U, U s_, U d_) { return s_ ^ d_; }); return;
    case 0x22: runOp(d, s, n, p, [](U, U s_, U d_) { return d_ & ~s_; }); return;
    case 0x33: runOp(d, s, n, p, [](U, U s_, U) { return ~s_; }); return;
    case 0xB8: runOp(d, s, n, p, [](U p_, U s_, U d_) { return (s_ & d_) | (~s_ & p_); }); return;
    case 0xF0: runOp(d, s, n, p, [](U p_, U, U) { return p_; }); return;
    case 0x5A: runOp(d, s, n, p, [](U p_, U, U d_) { return p_ ^ d_; }); return;
    case 0x55: runOp(d, s, n, p, [](U, U, U d_) { return ~d_; }); return;
    case 0x00: runOp(d, s, n, p, [](U, U, U) { return 0u; }); return;
    case 0xFF: runOp(d, s, n, p, [](U, U, U) { return ~0u; }); return;
    // 0xAA leaves D unchanged, so the run is not written at all.
    case 0xAA: return;
    default: runOp(d, s, n, p, [code](U p_, U s_, U d_) { return rop::evaluate(code, p_, s_, d_); }); return;
    }
}

// Maps destination offset i (0..n-1) to a source offset for a stretch of n onto m pixels.
inline int mapIndex(int i, int n, int m, bool mirror)
{
    // The 64-bit product keeps i * m from overflowing. For example, i = 3, n = 4 and m = 2 give k
    // = 1, and mirrored 2 - 1 - 1 = 0.
    const int k = int(std::int64_t(i) * m / n);
    return mirror ? m - 1 - k : k;
}

void transfer(Surface& dest, int x, int y, int w, int h, const Surface* source, int sx, int sy, int sw, int sh,
              bool mirrorX, bool mirrorY, std::uint32_t code)
{
    // A null bitmap or an empty area ends the transfer before any source or brush is inspected.
    if (w <= 0 || h <= 0 || dest.bitmap().isNull())
        return;
    const bool needsSource = rop::usesSource(code);
    const bool needsPattern = rop::usesPattern(code);
    if (needsPattern && dest.brush().style == BrushStyle::Null)
        return;  // a null brush paints nothing
    if (needsSource && (!source || sw <= 0 || sh <= 0))
        return;
    // The brush colour is turned into a device word once per call and used as P for every pixel.
    const std::uint32_t pattern = needsPattern ? deviceWord(dest, dest.brush().colour) : 0u;

    // Copying within one surface reads from a snapshot, so overlapping areas come out right.
    Surface snapshot;
    if (needsSource && source == &dest) {
        snapshot.setBitmap(Bitmap(dest.bitmap()));
        snapshot.setBackgroundColour(dest.backgroundColour());
        source = &snapshot;
    }
    const bool stretched = w != sw || h != sh || mirrorX || mirrorY;
    // The buffer is reused across calls on the same thread and resized to each run's width.
    static thread_local std::vector<std::uint32_t> row;

    const Pixels dst(dest.bitmap());
    const ConstPixels src(needsSource ? source->bitmap() : dest.bitmap());
    // Without a source, the reader is built from dest against itself, which always gives
    // Kind::Same.
    const SourceReader reader = needsSource ? SourceReader(*source, dest) : SourceReader(dest, dest);
    // Source pixels beyond the source bitmap count as black, after the same colour and monochrome
    // conversion as real pixels.
    const std::uint32_t outside = reader.convert(kBlackWord);  // source pixels beyond its bitmap
    // Only an unstretched SrcCopy between surfaces of the same kind can copy words directly, and
    // only when the whole run lies inside the source row.
    const bool plainCopy = ((code >> 16) & 0xFF) == 0xCC && reader.kind == SourceReader::Kind::Same && !stretched;

    forEachVisibleRun(dest, {x, y, x + w, y + h}, [&](int py, int x0, int x1) {
        const int n = x1 - x0;
        std::uint32_t* out = dst.row(py) + x0;
        const std::uint32_t* in = nullptr;
        if (needsSource) {
            // For example, with y = 10, h = 4 and sh = 8, destination row 12 reads source row sy +
            // 4.
            const int srcY = sy + (stretched ? mapIndex(py - y, h, sh, mirrorY) : py - y);
            const std::uint32_t* srcRow = (srcY >= 0 && srcY < src.height) ? src.row(srcY) : nullptr;
            const int srcX0 = sx + x0 - x;
            // Otherwise the run falls through to the per-pixel loop, which also covers rows and
            // columns outside the source.
            if (plainCopy && srcRow && srcX0 >= 0 && srcX0 + n <= src.width) {
                std::copy(srcRow + srcX0, srcRow + srcX0 + n, out);
                return;
            }
            row.resize(std::size_t(n));
            for (int i = 0; i < n; ++i) {
                const int srcX = sx + (stretched ? mapIndex(x0 + i - x, w, sw, mirrorX) : x0 + i - x);
                row[std::size_t(i)] = (srcRow && srcX >= 0 && srcX < src.width) ? reader.convert(srcRow[srcX]) : outside;
            }
            in = row.data();
        }
        // in stays null when the source is unused, so the operations see 0 for S.
        applyRun(code, out, in, n, pattern);
    });
}

}  // namespace

void bitBlt(Surface& dest, int x, int y, int w, int h, const Surface* source, int sx, int sy, std::uint32_t code)
{
    transfer(dest, x, y, w, h, source, sx, sy, w, h, false, false, code);
}

void stretchBlt(Surface& dest, int x, int y, int w, int h, const Surface* source, int sx, int sy, int sw, int sh,
                std::uint32_t code)
{
    // A negative size covers the pixels before the given corner and mirrors the picture.
    if (w == INT_MIN || h == INT_MIN || sw == INT_MIN || sh == INT_MIN)
        return;
    // Each negative size moves its corner and flips the mirror on its axis, so negative sizes on
    // both sides along one axis cancel. For example, x = 10 and w = -4 become x = 6, w = 4,
    // mirrored.
    bool mirrorX = false, mirrorY = false;
    if (w < 0) { x += w; w = -w; mirrorX = !mirrorX; }
    if (h < 0) { y += h; h = -h; mirrorY = !mirrorY; }
    if (sw < 0) { sx += sw; sw = -sw; mirrorX = !mirrorX; }
    if (sh < 0) { sy += sh; sh = -sh; mirrorY = !mirrorY; }
    // Without a source, the source size copies the destination size, so only the mirror flags can
    // make the transfer stretched.
    if (!rop::usesSource(code)) {
        sw = w;
        sh = h;
    }
    transfer(dest, x, y, w, h, source, sx, sy, sw, sh, mirrorX, mirrorY, code);
}

void patBlt(Surface& dest, int x, int y, int w, int h, std::uint32_t code)
{
    transfer(dest, x, y, w, h, nullptr, 0, 0, w, h, false, false, code);
}

void drawImage(Surface& dest, const Rect& target, const QImage& image)
{
    // The target itself may reach outside the bitmap; only the part inside it is clipped and
    // re-mapped.
    const Rect visible = target.intersected(dest.bitmap().rect());
    if (visible.isEmpty() || image.isNull())
        return;
    {
        // The painter's scope ends before the monochrome pass, so the drawing is finished before
        // its pixels are read back.
        QPainter painter(&dest.bitmap().image());
        QRegion clip(visible.left, visible.top, visible.width(), visible.height());
        if (const Region* r = dest.clipRegion())
            clip &= r->toQRegion();
        painter.setClipRegion(clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(target.left, target.top, target.width(), target.height()), image);
    }
    // Smooth scaling and alpha blending leave intermediate colours, and deviceWord maps each one
    // back to black or white.
    if (dest.isMonochrome()) {
        const Pixels px(dest.bitmap());
        forEachVisibleRun(dest, visible, [&](int py, int x0, int x1) {
            for (int i = x0; i < x1; ++i)
                px.row(py)[i] = deviceWord(dest, Rgb::fromPixel(px.row(py)[i]));
        });
    }
}

}  // namespace raster
