#include "platform/raster/GlyphMask.h"

#include "platform/raster/Internal.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

void GlyphMask::draw(Surface& surface, Point at, const Rect& clip, std::uint32_t word) const
{
    if (box.isEmpty() || surface.bitmap().isNull())
        return;
    const Rect placed = box.translated(at.x, at.y);
    const Pixels px(surface.bitmap());
    const int w = box.width();
    const std::uint8_t* const cells = coverage.data();
    forEachVisibleRun(surface, placed.intersected(clip), [&](int y, int x0, int x1) {
        std::uint32_t* const row = px.row(y) + x0;
        const std::uint8_t* const cov = cells + std::size_t(y - placed.top) * std::size_t(w) + std::size_t(x0 - placed.left);
        for (int i = 0, n = x1 - x0; i < n; ++i) {
            const std::uint32_t c = cov[i];
            if (c == 0)
                continue;
            row[i] = c == 255 ? word : blend(word, c, row[i]);
        }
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
    return qHash(k.font, std::size_t(k.glyph) * 4099u + std::size_t(k.subX) * 67u + std::size_t(k.subY));
}

void GlyphMaskCache::clear()
{
    masks_.clear();
    bytes_ = 0;
}

void GlyphMaskCache::insert(const Key& key, std::shared_ptr<const GlyphMask> mask)
{
    const std::size_t size = mask->bytes();
    if (masks_.size() >= kMaxMasks || bytes_ + size > kMaxBytes)
        clear();
    if (masks_.emplace(key, std::move(mask)).second)
        bytes_ += size;
}

bool GlyphMaskCache::place(const QList<QGlyphRun>& runs, std::vector<PlacedGlyph>& out)
{
    out.clear();
    struct Pending {
        Key key;
        Point offset;
    };
    std::vector<Pending> glyphs;
    std::vector<Key> missing;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        if (!font.isValid() || font.pixelSize() >= kMaxPixelSize)
            return false;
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
            if (!masks_.contains(key) && std::find(missing.begin(), missing.end(), key) == missing.end())
                missing.push_back(key);
            glyphs.push_back({std::move(key), offset});
        }
    }
    // Learnt masks are kept here too: learning may empty the cache before the line is placed.
    std::vector<std::shared_ptr<const GlyphMask>> learnt;
    if (!missing.empty())
        learnt = learn(missing);
    out.reserve(glyphs.size());
    for (const Pending& g : glyphs) {
        std::shared_ptr<const GlyphMask> mask;
        if (const auto at = std::find(missing.begin(), missing.end(), g.key); at != missing.end())
            mask = learnt[std::size_t(at - missing.begin())];
        else if (const auto found = masks_.find(g.key); found != masks_.end())
            mask = found->second;
        if (!mask || !mask->stampable) {
            out.clear();
            return false;
        }
        out.push_back({std::move(mask), g.offset});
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
            key.font.boundingRect(key.glyph).translated(key.subX / 64.0, key.subY / 64.0);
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
            one.setRawFont(keys[k].font);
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
