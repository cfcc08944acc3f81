#include "platform/raster/GlyphStamp.h"

#include "platform/raster/Internal.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <map>

namespace raster::detail {

GlyphStamp::GlyphStamp(const QList<QGlyphRun>& runs, std::uint32_t word)
{
    // The glyphs' own boxes where the runs place them (a run's boundingRect() is where its
    // layout put it, before the runs were moved onto the baseline).
    QRectF bounds;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            bounds |= font.boundingRect(indexes[i]).translated(positions[i]);
    }
    // Two pixels of margin round the glyphs' own box take in what smoothing spills over it.
    constexpr int kMargin = 2;
    box_ = Rect{int(std::floor(bounds.left())) - kMargin, int(std::floor(bounds.top())) - kMargin,
                int(std::ceil(bounds.right())) + kMargin, int(std::ceil(bounds.bottom())) + kMargin};
    const int w = box_.width(), h = box_.height();
    if (runs.isEmpty() || bounds.isEmpty()) {
        box_ = Rect{};  // nothing to draw
        valid_ = true;
        return;
    }
    if (w <= 0 || h <= 0 || qint64(w) * h > 1 << 14)
        return;

    // One copy of the line per background grey 0..255, each on its own band of rows, all drawn
    // as on a surface: a colour bitmap, the text colour as the pen.
    QImage learn(w, h * 256, QImage::Format_RGB32);
    for (int grey = 0; grey < 256; ++grey) {
        const std::uint32_t g = 0xFF000000u | std::uint32_t(grey) * 0x010101u;
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(learn.scanLine(grey * h + y));
            std::fill(row, row + w, g);
        }
    }
    {
        QPainter painter(&learn);
        painter.setPen(QColor::fromRgb(word));
        for (int grey = 0; grey < 256; ++grey) {
            const QPointF pen(-box_.left, grey * h - box_.top);
            for (const QGlyphRun& run : runs)
                painter.drawGlyphRun(pen, run);
        }
    }

    // Each pixel channel's 256 results, shared between the pixels and channels that answer alike.
    responses_.resize(1);
    for (int v = 0; v < 256; ++v)
        responses_[0][std::size_t(v)] = std::uint8_t(v);
    std::map<Response, std::uint16_t> known{{responses_[0], 0}};
    rowStart_.assign(std::size_t(h) + 1, 0);
    for (int y = 0; y < h; ++y) {
        rowStart_[std::size_t(y)] = std::uint32_t(touched_.size());
        for (int x = 0; x < w; ++x) {
            Response channel[3];
            for (int grey = 0; grey < 256; ++grey) {
                const std::uint32_t out = reinterpret_cast<const std::uint32_t*>(learn.constScanLine(grey * h + y))[x];
                // A result that is not opaque would not be kept by three channel tables.
                if ((out >> 24) != 0xFF)
                    return;
                channel[0][std::size_t(grey)] = std::uint8_t(out >> 16);
                channel[1][std::size_t(grey)] = std::uint8_t(out >> 8);
                channel[2][std::size_t(grey)] = std::uint8_t(out);
            }
            std::uint16_t index[3];
            for (int c = 0; c < 3; ++c) {
                auto [it, added] = known.try_emplace(channel[c], std::uint16_t(responses_.size()));
                if (added) {
                    if (responses_.size() >= 0xFFFF)
                        return;
                    responses_.push_back(channel[c]);
                }
                index[c] = it->second;
            }
            if ((index[0] | index[1] | index[2]) == 0)
                continue;
            // The margin's outer ring must be untouched, or the glyphs reach past the box.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                return;
            // A pixel the glyphs cover fully ends in one colour, whatever was under it.
            auto constant = [](const Response& r) { return std::all_of(r.begin(), r.end(), [&](std::uint8_t v) { return v == r[0]; }); };
            std::uint32_t solid = 0;
            if (constant(channel[0]) && constant(channel[1]) && constant(channel[2]))
                solid = 0xFF000000u | std::uint32_t(channel[0][0]) << 16 | std::uint32_t(channel[1][0]) << 8 | channel[2][0];
            touched_.push_back({std::int16_t(x), index[0], index[1], index[2], solid});
        }
    }
    rowStart_[std::size_t(h)] = std::uint32_t(touched_.size());
    valid_ = true;
}

void GlyphStamp::draw(Surface& surface, Point baseline, const Rect& clip) const
{
    if (!valid_ || touched_.empty() || surface.bitmap().isNull())
        return;
    const Rect placed = box_.translated(baseline.x, baseline.y);
    const Pixels px(surface.bitmap());
    const Response* responses = responses_.data();
    const Touched* touched = touched_.data();
    const std::uint32_t* rowStart = rowStart_.data();
    forEachVisibleRun(surface, placed.intersected(clip), [=](int y, int x0, int x1) {
        std::uint32_t* row = px.row(y) + placed.left;
        const std::size_t boxRow = std::size_t(y - placed.top);
        const Touched* p = touched + rowStart[boxRow];
        const Touched* const end = touched + rowStart[boxRow + 1];
        x0 -= placed.left;
        x1 -= placed.left;
        while (p != end && p->x < x0)
            ++p;
        for (; p != end && p->x < x1; ++p) {
            std::uint32_t* const at = row + p->x;
            if (p->solid) {
                *at = p->solid;
                continue;
            }
            const std::uint32_t in = *at;
            *at = 0xFF000000u | std::uint32_t(responses[p->red][(in >> 16) & 0xFF]) << 16 |
                  std::uint32_t(responses[p->green][(in >> 8) & 0xFF]) << 8 | responses[p->blue][in & 0xFF];
        }
    });
}

}  // namespace raster::detail
