#include "platform/raster/text/GlyphMask.h"

#include "platform/raster/Internal.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The AVX2 blend is left out on Windows, where the compiler does not keep the stack aligned
// for 32-byte values that it may spill.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define VELMAR_BLEND_AVX2 1
#include <immintrin.h>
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

#if defined(__SSE2__)
// x * a / 255 per 16-bit lane, rounded as byteMul rounds.
inline __m128i mulLanes(__m128i x, __m128i a)
{
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Four pixels blended by their four coverages (`four`, one byte each), as blend() does.
inline void blendFour(std::uint32_t* at, std::uint32_t four, __m128i colour)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    // Each pixel's coverage in the four lanes of its channels.
    const __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero);
    const __m128i c32 = _mm_unpacklo_epi16(c16, c16);
    const __m128i aLo = _mm_unpacklo_epi32(c32, c32), aHi = _mm_unpackhi_epi32(c32, c32);
    __m128i* const p = reinterpret_cast<__m128i*>(at);
    const __m128i pixels = _mm_loadu_si128(p);
    const __m128i lo = _mm_add_epi16(mulLanes(colour, aLo), mulLanes(_mm_unpacklo_epi8(pixels, zero), _mm_sub_epi16(full, aLo)));
    const __m128i hi = _mm_add_epi16(mulLanes(colour, aHi), mulLanes(_mm_unpackhi_epi8(pixels, zero), _mm_sub_epi16(full, aHi)));
    _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
}
#endif

// The pixels of a row left after the wider steps, one at a time.
inline void blendTail(std::uint32_t* row, const std::uint8_t* cov, int i, int n, std::uint32_t word)
{
    for (; i < n; ++i) {
        const std::uint32_t c = cov[i];
        if (c == 0)
            continue;
        row[i] = c == 255 ? word : blend(word, c, row[i]);
    }
}

// Blends word into n pixels by their coverages: the same per pixel as blend() (which with
// coverage 0 keeps the pixel and with 255 gives the colour), four pixels at a time where the
// processor allows.
// A block of `rows` rows of n pixels is blended in one call: a glyph's visible part, usually.
void blendRowPlain(std::uint32_t* row, qsizetype stride, const std::uint8_t* cov, qsizetype covStride, int n, int rows,
                   std::uint32_t word)
{
#if defined(__SSE2__)
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int(word)), _mm_setzero_si128());  // two pixels' channels
#endif
    for (; rows > 0; --rows, row += stride, cov += covStride) {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) {
            std::uint32_t four;
            std::memcpy(&four, cov + i, 4);
            if (four != 0)
                blendFour(row + i, four, colour);
        }
#endif
        blendTail(row, cov, i, n, word);
    }
}

#if defined(VELMAR_BLEND_AVX2)
// mulLanes on sixteen lanes.
__attribute__((target("avx2"))) inline __m256i mulLanes256(__m256i x, __m256i a)
{
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

// Eight pixels blended by their eight coverages (one byte each), as blend() does.
__attribute__((target("avx2"))) inline __m256i blendEight(__m256i pixels, std::uint64_t eight, __m256i colour)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    // Coverage byte k goes to the four channel lanes of pixel k, in the order the 256-bit
    // unpacks lay pixels out (0, 1, 4, 5 in the low lanes, 2, 3, 6, 7 in the high). The shuffle
    // works within each 128-bit half; each half holds its own copy of the eight bytes.
    const __m256i spreadLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,  //
                                              4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
    const __m256i spreadHi = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1,  //
                                              6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i c = _mm256_broadcastsi128_si256(_mm_cvtsi64_si128(static_cast<long long>(eight)));
    const __m256i aLo = _mm256_shuffle_epi8(c, spreadLo), aHi = _mm256_shuffle_epi8(c, spreadHi);
    const __m256i lo = _mm256_add_epi16(mulLanes256(colour, aLo),
                                        mulLanes256(_mm256_unpacklo_epi8(pixels, zero), _mm256_sub_epi16(full, aLo)));
    const __m256i hi = _mm256_add_epi16(mulLanes256(colour, aHi),
                                        mulLanes256(_mm256_unpackhi_epi8(pixels, zero), _mm256_sub_epi16(full, aHi)));
    return _mm256_packus_epi16(lo, hi);
}

// The same blend eight pixels at a time, for processors with AVX2: most rows of a caption's
// glyphs are one step of eight. A row's last one to seven pixels take the same step with the
// pixels past the row masked out of the load and the store, and their coverage bytes (readable,
// see kCoveragePadding) cleared.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint32_t* row, qsizetype stride, const std::uint8_t* cov,
                                                   qsizetype covStride, int n, int rows, std::uint32_t word)
{
    const __m256i colour = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(word)), _mm256_setzero_si256());
    const int whole = n & ~7;
    const int left = n - whole;
    const std::uint64_t keep = left ? ~std::uint64_t(0) >> (64 - 8 * left) : 0;
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (; rows > 0; --rows, row += stride, cov += covStride) {
        for (int i = 0; i < whole; i += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, cov + i, 8);
            if (eight == 0)
                continue;
            __m256i* const at = reinterpret_cast<__m256i*>(row + i);
            _mm256_storeu_si256(at, blendEight(_mm256_loadu_si256(at), eight, colour));
        }
        if (left == 0)
            continue;
        std::uint64_t eight;
        std::memcpy(&eight, cov + whole, 8);
        eight &= keep;
        if (eight == 0)
            continue;
        int* const at = reinterpret_cast<int*>(row + whole);
        _mm256_maskstore_epi32(at, lanes, blendEight(_mm256_maskload_epi32(at, lanes), eight, colour));
    }
}
#endif

using BlendRow = void (*)(std::uint32_t*, qsizetype, const std::uint8_t*, qsizetype, int, int, std::uint32_t);

// The widest blend the processor runs, chosen once.
BlendRow widestBlendRow()
{
#if defined(VELMAR_BLEND_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return blendRowAvx2;
#endif
    return nullptr;
}

const BlendRow wideBlendRow = widestBlendRow();
const BlendRow blendRow = wideBlendRow ? wideBlendRow : blendRowPlain;

}  // namespace

bool blendCoverage(std::uint32_t* row, const std::uint8_t* coverage, int n, std::uint32_t word, bool wide)
{
    if (!wide) {
        blendRowPlain(row, n, coverage, n, n, 1, word);
        return true;
    }
    if (!wideBlendRow)
        return false;
    wideBlendRow(row, n, coverage, n, n, 1, word);
    return true;
}

void GlyphMask::draw(Surface& surface, Point at, const Rect& clip, std::uint32_t word) const
{
    if (box.isEmpty() || surface.bitmap().isNull())
        return;
    draw(surface, Pixels(surface.bitmap()), at, clip.intersected(surface.bitmap().rect()), word);
}

void GlyphMask::draw(const Surface& surface, const Pixels& pixels, Point at, const Rect& clip, std::uint32_t word) const
{
    const Rect placed = box.translated(at.x, at.y);
    const Rect visible = placed.intersected(clip);
    if (visible.isEmpty())
        return;
    const int w = box.width();
    const std::uint8_t* const cells = coverage.data();
    const auto blend = [&](const Rect& r) {
        const std::uint8_t* const cov = cells + std::size_t(r.top - placed.top) * std::size_t(w) + std::size_t(r.left - placed.left);
        blendRow(pixels.row(r.top) + r.left, pixels.stride, cov, w, r.width(), r.height(), word);
    };
    if (!surface.clipRegion())
        blend(visible);
    else
        forEachVisibleRect(surface, visible, blend);
}

// Lives for the whole process on purpose: the fonts of its keys must not be released after the
// application has shut down.
GlyphMaskCache& GlyphMaskCache::instance()
{
    static auto* cache = new GlyphMaskCache;
    return *cache;
}

std::size_t GlyphMaskCache::hash(const Key& k)
{
    std::uint64_t h = (std::uint64_t(k.font) << 44) ^ (std::uint64_t(k.glyph) << 14) ^ (std::uint64_t(k.subX) << 7) ^
                      std::uint64_t(k.subY);
    h *= 0x9E3779B97F4A7C15ull;
    return std::size_t(h ^ (h >> 29));
}

const std::shared_ptr<const GlyphMask>* GlyphMaskCache::find(const Key& key) const
{
    if (slots_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.mask)
            return nullptr;
        if (slot.key == key)
            return &slot.mask;
    }
}

void GlyphMaskCache::dropMasks()
{
    slots_.clear();
    count_ = 0;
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
    if (count_ >= kMaxMasks || bytes_ + size > kMaxBytes)
        dropMasks();
    if (find(key))
        return;
    // A slot goes to the first free one from its key's hash on.
    const auto put = [this](Slot&& slot) {
        for (std::size_t i = hash(slot.key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1))
            if (!slots_[i].mask) {
                slots_[i] = std::move(slot);
                return;
            }
    };
    if (2 * (count_ + 1) > slots_.size()) {
        // Twice the slots, at most 2 * kMaxMasks: the masks are placed anew.
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(64, 2 * slots_.size())));
        for (Slot& s : old)
            if (s.mask)
                put(std::move(s));
    }
    put(Slot{key, std::move(mask)});
    ++count_;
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

bool GlyphMaskCache::faceIndexes(const QRawFont* faces, std::size_t count, std::uint32_t* indexes)
{
    // The faces first: one the cache has no room for empties it before any key refers to it.
    std::size_t fresh = 0;
    for (std::size_t r = 0; r < count; ++r) {
        const QRawFont& font = faces[r];
        if (!font.isValid() || font.pixelSize() >= kMaxPixelSize)
            return false;
        if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end())
            ++fresh;
    }
    if (fonts_.size() + fresh > kMaxFonts)
        clear();
    for (std::size_t r = 0; r < count; ++r)
        indexes[r] = fontIndex(faces[r]);
    return true;
}

GlyphMaskCache::Key GlyphMaskCache::keyAt(std::uint32_t font, quint32 glyph, qreal x, qreal y, Point& offset)
{
    // Positions are whole 64ths of a pixel: the fraction is exact. In 64ths, rounded half up,
    // the whole pixel is what lies above the low six bits.
    const auto sixtyFourths = [](qreal v) { return std::int64_t(std::floor(v * 64 + 0.5)); };
    const std::int64_t px = sixtyFourths(x), py = sixtyFourths(y);
    offset = Point{int(px >> 6), int(py >> 6)};
    return Key{font, glyph, std::int32_t(px & 63), std::int32_t(py & 63)};
}

void GlyphMaskCache::append(const Key& key, Point offset, std::vector<PlacedGlyph>& out)
{
    keys_.push_back(key);
    const std::shared_ptr<const GlyphMask>* known = find(key);
    if (!known)
        lacking_ = true;
    out.push_back({known ? *known : nullptr, offset});
}

bool GlyphMaskCache::resolve(std::vector<PlacedGlyph>& out)
{
    const auto line = out.begin() + std::ptrdiff_t(start_);
    if (lacking_) {
        std::vector<Key> missing;
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (!line[std::ptrdiff_t(i)].mask && std::find(missing.begin(), missing.end(), keys_[i]) == missing.end())
                missing.push_back(keys_[i]);
        // Learnt masks are kept here too: learning may empty the cache before the line is placed.
        const std::vector<std::shared_ptr<const GlyphMask>> learnt = learn(missing);
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (!line[std::ptrdiff_t(i)].mask)
                line[std::ptrdiff_t(i)].mask =
                    learnt[std::size_t(std::find(missing.begin(), missing.end(), keys_[i]) - missing.begin())];
    }
    for (auto g = line; g != out.end(); ++g)
        if (!g->mask->stampable) {
            out.erase(line, out.end());
            return false;
        }
    return true;
}

void GlyphMaskCache::begin(const std::vector<PlacedGlyph>& out)
{
    start_ = out.size();
    keys_.clear();
    lacking_ = false;
}

bool GlyphMaskCache::place(const QList<QGlyphRun>& runs, std::vector<PlacedGlyph>& out)
{
    begin(out);
    std::vector<QRawFont> faces;
    faces.reserve(std::size_t(runs.size()));
    for (const QGlyphRun& run : runs)
        faces.push_back(run.rawFont());
    std::vector<std::uint32_t> indexes(faces.size());
    if (!faceIndexes(faces.data(), faces.size(), indexes.data()))
        return false;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QList<quint32> glyphs = runs[r].glyphIndexes();
        const QList<QPointF> positions = runs[r].positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            Point offset;
            const Key key = keyAt(indexes[std::size_t(r)], glyphs[i], positions[i].x(), positions[i].y(), offset);
            append(key, offset, out);
        }
    }
    return resolve(out);
}

bool GlyphMaskCache::place(const QRawFont& face, const quint32* glyphs, const qreal* x, std::size_t count,
                           std::vector<PlacedGlyph>& out)
{
    begin(out);
    std::uint32_t font = 0;
    if (!faceIndexes(&face, 1, &font))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        Point offset;
        append(keyAt(font, glyphs[i], x[i], 0, offset), offset, out);
    }
    return resolve(out);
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
                mask->coverage.resize(std::size_t(tw) * std::size_t(th) + kCoveragePadding);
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
