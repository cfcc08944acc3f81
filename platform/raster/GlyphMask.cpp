#include "platform/raster/GlyphMask.h"

#include "platform/raster/Internal.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster::detail {

namespace {

// x * a / 255 for each byte of x, rounded as the raster engine's byte multiplication rounds.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}

// A colour glyph blended with coverage c over an opaque pixel.
inline std::uint32_t blend(std::uint32_t word, std::uint32_t c, std::uint32_t pixel)
{
    return byteMul(word, c) + byteMul(pixel, 255 - c);
}

// The background of the check: every pixel its own mix of channel values.
inline std::uint32_t checkPixel(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 0x9E3779B1u ^ std::uint32_t(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return 0xFF000000u | (h & 0xFFFFFFu);
}

// The colour of the check: three unlike channels.
constexpr std::uint32_t kCheckColour = 0xFF4AEAA5u;

// Glyphs this tall or taller are drawn by the engine as outlines, not from its glyph cache.
constexpr int kMaxPixelSize = 64;
constexpr int kMargin = 2;  // round the glyph's own box, for what smoothing spills over it
constexpr int kMaxCellPixels = 1 << 14;

}  // namespace

namespace {

// Blends word into n pixels by their coverages: the same per pixel as blend() (which with
// coverage 0 keeps the pixel and with 255 gives the colour), four pixels at a time where the
// processor allows.
void blendRow(std::uint32_t* row, const std::uint8_t* cov, int n, std::uint32_t word)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int(word)), zero);  // two pixels' channels
    // x * a / 255 per 16-bit lane, rounded as byteMul rounds.
    const auto mul = [&](__m128i x, __m128i a) {
        const __m128i t = _mm_mullo_epi16(x, a);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
    };
    for (; i + 4 <= n; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, cov + i, 4);
        if (four == 0)
            continue;
        // Each pixel's coverage in the four lanes of its channels.
        const __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero);
        const __m128i c32 = _mm_unpacklo_epi16(c16, c16);
        const __m128i aLo = _mm_unpacklo_epi32(c32, c32), aHi = _mm_unpackhi_epi32(c32, c32);
        __m128i* const at = reinterpret_cast<__m128i*>(row + i);
        const __m128i pixels = _mm_loadu_si128(at);
        const __m128i lo = _mm_add_epi16(mul(colour, aLo), mul(_mm_unpacklo_epi8(pixels, zero), _mm_sub_epi16(full, aLo)));
        const __m128i hi = _mm_add_epi16(mul(colour, aHi), mul(_mm_unpackhi_epi8(pixels, zero), _mm_sub_epi16(full, aHi)));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t c = cov[i];
        if (c == 0)
            continue;
        row[i] = c == 255 ? word : blend(word, c, row[i]);
    }
}

}  // namespace

void GlyphMask::draw(Surface& surface, Point at, const Rect& clip, std::uint32_t word) const
{
    if (box.isEmpty() || surface.bitmap().isNull())
        return;
    const Rect placed = box.translated(at.x, at.y);
    const Pixels px(surface.bitmap());
    const int w = box.width();
    const std::uint8_t* const cells = coverage.data();
    forEachVisibleRun(surface, placed.intersected(clip), [&](int y, int x0, int x1) {
        const std::uint8_t* const cov = cells + std::size_t(y - placed.top) * std::size_t(w) + std::size_t(x0 - placed.left);
        blendRow(px.row(y) + x0, cov, x1 - x0, word);
    });
}

// Lives for the whole process on purpose: the fonts of its keys must not be released after the
// application has shut down.
GlyphMaskCache& GlyphMaskCache::instance()
{
    static auto* cache = new GlyphMaskCache;
    return *cache;
}

std::size_t GlyphMaskCache::KeyHash::operator()(const Key& k) const
{
    std::uint64_t h = (std::uint64_t(k.font) << 44) ^ (std::uint64_t(k.glyph) << 14) ^ (std::uint64_t(k.subX) << 7) ^
                      std::uint64_t(k.subY);
    h *= 0x9E3779B97F4A7C15ull;
    return std::size_t(h ^ (h >> 29));
}

void GlyphMaskCache::dropMasks()
{
    masks_.clear();
    bytes_ = 0;
}

void GlyphMaskCache::clear()
{
    dropMasks();
    fonts_.clear();
}

void GlyphMaskCache::insert(const Key& key, std::shared_ptr<const GlyphMask> mask)
{
    const std::size_t size = mask->bytes();
    if (masks_.size() >= kMaxMasks || bytes_ + size > kMaxBytes)
        dropMasks();
    if (masks_.emplace(key, std::move(mask)).second)
        bytes_ += size;
}

std::uint32_t GlyphMaskCache::fontIndex(const QRawFont& font)
{
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font)
            return std::uint32_t(i);
    fonts_.push_back(font);
    return std::uint32_t(fonts_.size() - 1);
}

bool GlyphMaskCache::place(const QList<QGlyphRun>& runs, std::vector<PlacedGlyph>& out)
{
    out.clear();
    // The faces first: one the cache has no room for empties it before any key refers to it.
    std::vector<QRawFont> faces;
    faces.reserve(std::size_t(runs.size()));
    std::size_t fresh = 0;
    for (const QGlyphRun& run : runs) {
        faces.push_back(run.rawFont());
        const QRawFont& font = faces.back();
        if (!font.isValid() || font.pixelSize() >= kMaxPixelSize)
            return false;
        if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end())
            ++fresh;
    }
    if (fonts_.size() + fresh > kMaxFonts)
        clear();

    struct Pending {
        Key key;
        Point offset;
        std::shared_ptr<const GlyphMask> mask;  // null while it is to be learnt
    };
    std::vector<Pending> glyphs;
    std::vector<Key> missing;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QGlyphRun& run = runs[r];
        const std::uint32_t font = fontIndex(faces[std::size_t(r)]);
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            // Positions are whole 64ths of a pixel: the fraction is exact.
            const double fx = std::floor(positions[i].x()), fy = std::floor(positions[i].y());
            Key key{font, indexes[i], int(std::lround((positions[i].x() - fx) * 64)),
                    int(std::lround((positions[i].y() - fy) * 64))};
            Point offset{int(fx), int(fy)};
            if (key.subX == 64) {
                key.subX = 0;
                ++offset.x;
            }
            if (key.subY == 64) {
                key.subY = 0;
                ++offset.y;
            }
            std::shared_ptr<const GlyphMask> mask;
            if (const auto found = masks_.find(key); found != masks_.end())
                mask = found->second;
            else if (std::find(missing.begin(), missing.end(), key) == missing.end())
                missing.push_back(key);
            glyphs.push_back({key, offset, std::move(mask)});
        }
    }
    // Learnt masks are kept here too: learning may empty the cache before the line is placed.
    std::vector<std::shared_ptr<const GlyphMask>> learnt;
    if (!missing.empty())
        learnt = learn(missing);
    out.reserve(glyphs.size());
    for (Pending& g : glyphs) {
        if (!g.mask)
            g.mask = learnt[std::size_t(std::find(missing.begin(), missing.end(), g.key) - missing.begin())];
        if (!g.mask->stampable) {
            out.clear();
            return false;
        }
        out.push_back({std::move(g.mask), g.offset});
    }
    return true;
}

std::vector<std::shared_ptr<const GlyphMask>> GlyphMaskCache::learn(const std::vector<Key>& keys)
{
    // Every glyph gets a cell of a strip: drawn in white on black in the top half (its
    // coverage), and in the check colour on the check background in the bottom half.
    struct Cell {
        Rect box;  // relative to the glyph's whole-pixel place
        int left = 0;
        bool fits = false;
    };
    std::vector<Cell> cells(keys.size());
    int stripWidth = 0, stripHeight = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Key& key = keys[k];
        const QRectF bounds =
            fonts_[key.font].boundingRect(key.glyph).translated(key.subX / 64.0, key.subY / 64.0);
        Cell& cell = cells[k];
        cell.box = Rect{int(std::floor(bounds.left())) - kMargin, int(std::floor(bounds.top())) - kMargin,
                        int(std::ceil(bounds.right())) + kMargin, int(std::ceil(bounds.bottom())) + kMargin};
        cell.fits = cell.box.width() > 0 && cell.box.height() > 0 &&
                    qint64(cell.box.width()) * cell.box.height() <= kMaxCellPixels;
        if (!cell.fits)
            continue;
        cell.left = stripWidth;
        stripWidth += cell.box.width();
        stripHeight = std::max(stripHeight, cell.box.height());
    }

    QImage strip;
    if (stripWidth > 0) {
        strip = QImage(stripWidth, 2 * stripHeight, QImage::Format_RGB32);
        for (int y = 0; y < 2 * stripHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(strip.scanLine(y));
            for (int x = 0; x < stripWidth; ++x)
                row[x] = y < stripHeight ? kBlackWord : checkPixel(x, y);
        }
        QPainter painter(&strip);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const Cell& cell = cells[k];
            if (!cell.fits)
                continue;
            QGlyphRun one;
            one.setRawFont(fonts_[keys[k].font]);
            one.setGlyphIndexes({keys[k].glyph});
            one.setPositions({QPointF(keys[k].subX / 64.0, keys[k].subY / 64.0)});
            const int penX = cell.left - cell.box.left;
            painter.setPen(QColor::fromRgb(kWhiteWord));
            painter.drawGlyphRun(QPointF(penX, -cell.box.top), one);
            painter.setPen(QColor::fromRgb(kCheckColour));
            painter.drawGlyphRun(QPointF(penX, stripHeight - cell.box.top), one);
        }
    }

    std::vector<std::shared_ptr<const GlyphMask>> learnt;
    learnt.reserve(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Cell& cell = cells[k];
        auto mask = std::make_shared<GlyphMask>();
        if (cell.fits) {
            const int w = cell.box.width(), h = cell.box.height();
            std::vector<std::uint8_t> coverage(std::size_t(w) * std::size_t(h), 0);
            bool plain = true;
            int minX = w, minY = h, maxX = -1, maxY = -1;
            for (int y = 0; y < h && plain; ++y) {
                const auto* white = reinterpret_cast<const std::uint32_t*>(strip.constScanLine(y)) + cell.left;
                const auto* check = reinterpret_cast<const std::uint32_t*>(strip.constScanLine(stripHeight + y)) + cell.left;
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t a = white[x];
                    const std::uint32_t c = a & 0xFF;
                    // One coverage for all three channels, and the check drawn as the blend says.
                    if (a != (0xFF000000u | c * 0x010101u) ||
                        check[x] != (c == 0 ? checkPixel(cell.left + x, stripHeight + y)
                                            : blend(kCheckColour, c, checkPixel(cell.left + x, stripHeight + y)))) {
                        plain = false;
                        break;
                    }
                    if (c == 0)
                        continue;
                    // The margin's outer ring must be untouched, or the glyph reaches past its box.
                    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                        plain = false;
                        break;
                    }
                    coverage[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint8_t(c);
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
            mask->stampable = plain;
            if (plain && maxX >= 0) {
                // Only the touched pixels are kept.
                const int tw = maxX - minX + 1, th = maxY - minY + 1;
                mask->box = Rect{cell.box.left + minX, cell.box.top + minY, cell.box.left + minX + tw,
                                 cell.box.top + minY + th};
                mask->coverage.resize(std::size_t(tw) * std::size_t(th));
                for (int y = 0; y < th; ++y)
                    std::copy_n(coverage.begin() + std::ptrdiff_t((minY + y) * w + minX), tw,
                                mask->coverage.begin() + std::ptrdiff_t(y * tw));
            }
        }
        learnt.push_back(mask);
        insert(keys[k], std::move(mask));
    }
    return learnt;
}

}  // namespace raster::detail
