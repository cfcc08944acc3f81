// The face at device pixels, for screens whose device pixel ratio is not 1 (125 %, 150 %, 200 %).
//
// The face's pixel rules (fills, frames, 3-D rings, corner pixels, the focus rectangle) are the
// control's own at 1x, and the face is still drawn there first. For another ratio the face is
// drawn once more without its caption and picture, and that bare face is enlarged pixel by
// pixel: each pixel of the control becomes a block of whole device pixels, so no colour is made
// that the face does not have. At a whole ratio every block is ratio x ratio. At a fractional
// ratio the blocks are one or two device pixels wide; on a rectangular face the five pixel
// lines along each edge (outer frame, 3-D rings, corner pixels, focus rectangle) keep one device
// pixel each and only the inside of the face takes the wider blocks, so rings stay one device
// pixel wide and even. The caption and the picture are then drawn at device pixels (the font at
// its pixel size times the ratio, the picture scaled once, smoothly), and the focus rectangle
// and the window's shape outline, which the face draws over them, are put back over them.
// The window's shape (mask, click region) stays in the control's pixels.

#include "controls/button/DeviceFace.h"
#include "controls/button/face/Face.h"
#include "controls/button/uxButtons_H_p.h"
#include "platform/raster/Blit.h"
#include "platform/raster/Painter.h"
#include "platform/raster/text/Text.h"
#include "platform/raster/text/TextLayout.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

using namespace ux;

namespace {

// Lines along each edge of a rectangular face that keep one device pixel at a fractional ratio.
constexpr int kEdgeLines = 5;

bool IsWhole(qreal ratio) { return std::abs(ratio - std::round(ratio)) < 1e-6; }

int DeviceSize(int logical, qreal ratio) { return int(std::ceil(logical * ratio - 1e-6)); }

// Where each pixel line of an axis n pixels long begins on the device: entry i is the first
// device line of pixel line i, entry n the device size.
std::vector<int> AxisMap(int n, qreal ratio, bool keepEdges)
{
    const int device = DeviceSize(n, ratio);
    std::vector<int> at(std::size_t(n) + 1);
    if (IsWhole(ratio)) {
        const int k = int(std::lround(ratio));
        for (int i = 0; i <= n; ++i)
            at[std::size_t(i)] = i * k;
    } else if (keepEdges && n > 2 * kEdgeLines) {
        const double inside = double(device - 2 * kEdgeLines) / double(n - 2 * kEdgeLines);
        for (int i = 0; i <= n; ++i) {
            if (i <= kEdgeLines)
                at[std::size_t(i)] = i;
            else if (i >= n - kEdgeLines)
                at[std::size_t(i)] = device - (n - i);
            else
                at[std::size_t(i)] = kEdgeLines + int(std::lround((i - kEdgeLines) * inside));
        }
    } else {
        for (int i = 0; i <= n; ++i)
            at[std::size_t(i)] = std::min(device, DeviceSize(i, ratio));
    }
    return at;
}

struct DeviceGrid {
    std::vector<int> xs;
    std::vector<int> ys;
    int x(int logical) const { return xs[std::size_t(std::clamp(logical, 0, int(xs.size()) - 1))]; }
    int y(int logical) const { return ys[std::size_t(std::clamp(logical, 0, int(ys.size()) - 1))]; }
    raster::Rect rect(int left, int top, int right, int bottom) const { return {x(left), y(top), x(right), y(bottom)}; }
    raster::Region region(const raster::Region& logical) const
    {
        QList<QRect> rects;
        for (const raster::Rect& r : logical.rects()) {
            const raster::Rect d = rect(r.left, r.top, r.right, r.bottom);
            if (!d.isEmpty())
                rects.append(QRect(d.left, d.top, d.width(), d.height()));
        }
        QRegion q;
        q.setRects(rects.constData(), int(rects.size()));
        return raster::Region::fromQRegion(q);
    }
};

// The image enlarged block by block on the grid.
void Enlarge(const QImage& from, const DeviceGrid& grid, QImage& to)
{
    std::vector<std::uint32_t> line(std::size_t(to.width()));
    for (int y = 0; y < from.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(from.constScanLine(y));
        for (int x = 0; x < from.width(); ++x)
            std::fill(line.begin() + grid.x(x), line.begin() + grid.x(x + 1), src[x]);
        for (int dy = grid.y(y); dy < grid.y(y + 1); ++dy)
            std::copy(line.begin(), line.end(), reinterpret_cast<std::uint32_t*>(to.scanLine(dy)));
    }
}

// Over every block whose pixel differs between `before` and `after`: the block takes the
// pixel of `after`, or, for an inverting outline, is inverted where it stands.
void PutBack(const QImage& before, const QImage& after, const DeviceGrid& grid, bool invert, QImage& to)
{
    for (int y = 0; y < after.height(); ++y) {
        const auto* a = reinterpret_cast<const std::uint32_t*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const std::uint32_t*>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            if (a[x] == b[x])
                continue;
            for (int dy = grid.y(y); dy < grid.y(y + 1); ++dy) {
                auto* row = reinterpret_cast<std::uint32_t*>(to.scanLine(dy));
                for (int dx = grid.x(x); dx < grid.x(x + 1); ++dx)
                    row[dx] = invert ? (row[dx] ^ 0x00FFFFFFu) : b[x];
            }
        }
    }
}

// Whether every pixel where the two images differ lies in the region.
bool DiffersOnlyIn(const QImage& a, const QImage& b, const raster::Region& region)
{
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (p[x] != q[x] && !region.contains(x, y))
                return false;
    }
    return true;
}

raster::Region Ring(const raster::Region& region) { return region.subtracted(region.eroded(1, 1)); }

}  // namespace

const QImage& uxButtons_H::DeviceImage(qreal ratio)
{
    const QImage& shown = WindowImage();
    if (ratio <= 1.0 + 1e-6 || shown.isNull() || !d->surfaceDC || d->surfaceDC->bitmap().image().size() != shown.size())
        return shown;
    if (!d->deviceFace)
        d->deviceFace = std::make_unique<DeviceFace>();
    DeviceFace& cache = *d->deviceFace;
    // While drawing is held back the window keeps its last face, and so does the device: the
    // control's properties may already describe the next one.
    if (cache.ratio == ratio && cache.source == shown && ((cache.drawn && cache.caption == d->caption) || d->delayDrawing))
        return cache.image;
    const QImage window = shown;  // the window's pixels, kept by value: a move on a click may change what it shows
    const QImage face = d->surfaceDC->bitmap().image();

    // The face once more, into a surface of its own that starts as a copy of the control's,
    // with its caption and picture noted (not while drawing is held back: the window's face is
    // then enlarged as it stands).
    raster::Surface pass = *d->surfaceDC;
    cache.notes.clear();
    bool drawn = false;
    FaceResult result{RedrawLevel::Nothing};
    if (!d->delayDrawing && d->buttonStyle >= StyleClassic && d->buttonStyle <= StyleRoundedBlack) {
        drawn = true;
        if (!d->MoveOnClick()) {
            d->EnsureKeyedPicture();
            FaceOption option;
            d->FillFaceOption(option);
            option.devicePixelRatio = ratio;
            FaceCanvas canvas{pass, d->faceCaches, &cache.notes};
            drawFace(option, canvas, result);
        }
    }
    const QImage bare = pass.bitmap().image();
    const QImage beforeFocus = cache.notes.beforeFocus.isNull() ? bare : std::exchange(cache.notes.beforeFocus, QImage());

    const bool rectangular = d->buttonShape == ShapeRectangle;
    const DeviceGrid grid{AxisMap(face.width(), ratio, rectangular), AxisMap(face.height(), ratio, rectangular)};
    raster::Surface device(grid.xs.back(), grid.ys.back());
    QImage& pixels = device.bitmap().image();

    // The window shows what the face drawing left, with at most the shape's outline drawn over
    // it; anything else (a face kept while a batch is open) is shown enlarged as it stands.
    auto onlyOutlined = [&] {
        raster::Region outlines = Ring(d->windowRegion);
        for (const auto* r : {d->outerRegion.get(), d->innerRegion.get()})
            if (r)
                outlines = outlines.united(Ring(*r));
        return DiffersOnlyIn(window, face, outlines);
    };
    cache.drawn = drawn && result.level != RedrawLevel::Nothing && bare.size() == face.size() && (window == face || onlyOutlined());
    if (!cache.drawn) {
        Enlarge(window, grid, pixels);
    } else {
        Enlarge(beforeFocus, grid, pixels);
        d->DrawDeviceContent(device, cache.notes.content, grid.xs, grid.ys, ratio);
        if (cache.notes.focus != FaceNotes::Focus::None)
            PutBack(beforeFocus, bare, grid, cache.notes.focus == FaceNotes::Focus::Dotted, pixels);
        PutBack(face, window, grid, false, pixels);
    }
    cache.notes.content.clear();
    pixels.setDevicePixelRatio(ratio);
    cache.image = pixels;
    cache.ratio = ratio;
    cache.source = window;
    cache.caption = d->caption;
    return cache.image;
}

void uxButtons_HPrivate::DrawDeviceContent(raster::Surface& device, const std::vector<FaceNotes::Content>& content,
                                    const std::vector<int>& xs, const std::vector<int>& ys, qreal ratio)
{
    DeviceFace& d = *deviceFace;
    const DeviceGrid grid{xs, ys};
    const raster::Font& font = surfaceDC->font();
    if (d.fontOf != font.identity() || d.fontRatio != ratio) {
        raster::LogFont record = font.record();
        record.height = int(std::lround(record.height * ratio));
        record.width = int(std::lround(record.width * ratio));
        d.font = raster::Font::create(record);
        d.fontOf = font.identity();
        d.fontRatio = ratio;
    }
    // The caption's format, as PrepareCaptionLayout lays it out.
    unsigned format = raster::dt::Center;
    if (captionAlign == AlignLeft)
        format = raster::dt::Left;
    else if (captionAlign == AlignRight)
        format = raster::dt::Right;
    device.selectFont(d.font);

    for (const FaceNotes::Content& c : content) {
        const raster::Rect rect = grid.rect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        if (c.clip)
            device.setClipRegion(grid.region(*c.clip));
        else
            device.clearClipRegion();
        if (c.kind == FaceNotes::Content::Caption) {
            device.setTextColour(raster::Rgb::fromPixel(c.textColour));
            device.setBackgroundMode(raster::BackgroundMode(c.backgroundMode));
            // The lines are those of the caption at 1x, each drawn and aligned in the device's font.
            std::vector<raster::detail::TextLine> lines = raster::detail::layoutLines(
                faceCaches.captionLayoutText, format | raster::dt::WordBreak, c.rect.width(), surfaceDC->font());
            const bool marked = std::any_of(lines.begin(), lines.end(),
                                            [](const raster::detail::TextLine& l) { return !l.underlined.empty(); });
            if (!marked) {
                // As a text of those lines, it is drawn as the caption at 1x is: from glyph masks
                // learnt for the device's font, with layouts shared through the common cache.
                QStringList texts;
                for (const raster::detail::TextLine& line : lines)
                    texts.append(line.text);
                d.layout.prepare(d.font, texts.join(QLatin1String("\r\n")), format | raster::dt::NoPrefix, rect.width());
                d.layout.draw(device, rect);
                continue;
            }
            for (raster::detail::TextLine& line : lines)
                line.width = d.font.textWidth(line.text);
            raster::detail::drawLines(device, lines, rect, format | raster::dt::WordBreak, nullptr);
        } else {
            DrawDevicePicture(device, rect);
        }
    }
}

void uxButtons_HPrivate::DrawDevicePicture(raster::Surface& device, const raster::Rect& rect)
{
    if (!picture || picture->image.isNull() || rect.isEmpty())
        return;
    DeviceFace& d = *deviceFace;
    const QSize size(rect.width(), rect.height());
    if (d.pictureOf != picture.get() || d.picture.size() != size) {
        // Scaled once from the picture itself; a bitmap's key colour (its top-left pixel, and
        // every colour within 3 of it) is made transparent first, so that smoothing blends the
        // picture's edge with the face and not with the key.
        QImage art = picture->image.convertToFormat(QImage::Format_ARGB32);
        if (!pictureIsIcon) {
            const QRgb key = art.pixel(0, 0);
            for (int y = 0; y < art.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(art.scanLine(y));
                for (int x = 0; x < art.width(); ++x) {
                    const QRgb p = line[x];
                    if (std::abs(qRed(p) - qRed(key)) <= 3 && std::abs(qGreen(p) - qGreen(key)) <= 3 &&
                        std::abs(qBlue(p) - qBlue(key)) <= 3)
                        line[x] = 0;
                }
            }
        }
        d.picture = art.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        d.pictureOf = picture.get();
    }
    if (q->isEnabled()) {
        raster::drawImage(device, rect, d.picture);
        return;
    }
    // Disabled: drawn on white, then greyed onto the face as at 1x.
    raster::Surface grey(size.width(), size.height());
    grey.bitmap().fill(raster::kWhite);
    raster::drawImage(grey, raster::Rect{0, 0, size.width(), size.height()}, d.picture);
    raster::SurfaceGuard guard(device);
    device.setBackgroundColour(raster::kWhite);
    device.selectBrush(raster::Brush::solid(raster::Rgb(0x80, 0x80, 0x80)));
    raster::bitBlt(device, rect.left, rect.top, size.width(), size.height(), &grey, 0, 0, raster::rop::SrcSelectPat);
}
