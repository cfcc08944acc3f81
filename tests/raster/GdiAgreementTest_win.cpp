// The raster layer against the platform's own drawing (GDI into DIB sections): the same
// shapes in boxes of many sizes, odd and even, compared pixel by pixel. Where the two differ
// on purpose the test says so, with the reason, and checks that the difference stays as small
// as described.

#include "platform/raster/Raster.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace raster;

using PixelSet = std::set<std::pair<int, int>>;

// A white 32-bit DIB section selected into a memory DC.
class GdiCanvas {
public:
    GdiCanvas(int width, int height) : width_(width), height_(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;   // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i)
            bits_[i] = 0x00FFFFFF;
    }
    ~GdiCanvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    HDC dc() const { return dc_; }
    // The pixels that are not white.
    PixelSet drawn() const
    {
        GdiFlush();
        PixelSet out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if ((bits_[y * width_ + x] & 0x00FFFFFF) != 0x00FFFFFF)
                    out.insert({x, y});
        return out;
    }
    // The colour of every pixel, as 0xRRGGBB, row by row.
    std::vector<std::uint32_t> colours() const
    {
        GdiFlush();
        std::vector<std::uint32_t> out(bits_, bits_ + width_ * height_);
        for (std::uint32_t& c : out)
            c &= 0x00FFFFFF;
        return out;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// Our surface of the same size, white.
Surface whiteSurface(int width, int height)
{
    Surface s(width, height);
    s.bitmap().fill(kWhite);
    return s;
}

PixelSet drawn(const Surface& s)
{
    PixelSet out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.bitmap().pixel(x, y) != kWhite)
                out.insert({x, y});
    return out;
}

std::vector<std::uint32_t> colours(const Surface& s)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            out.push_back(s.bitmap().pixel(x, y).pixel() & 0x00FFFFFF);
    return out;
}

PixelSet symmetricDifference(const PixelSet& a, const PixelSet& b)
{
    PixelSet out;
    for (const auto& p : a)
        if (!b.count(p))
            out.insert(p);
    for (const auto& p : b)
        if (!a.count(p))
            out.insert(p);
    return out;
}

std::string describe(const PixelSet& pixels)
{
    std::string text;
    int shown = 0;
    for (const auto& [x, y] : pixels) {
        if (shown++ == 12)
            return text + " ...";
        text += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
    return text;
}

// Box sizes: every size up to a few dozen pixels, then every third, plus the launcher's buttons.
std::vector<int> sizes(int smallUpTo, int largest, std::initializer_list<int> extra)
{
    std::vector<int> out;
    for (int s = 1; s <= largest; s += s < smallUpTo ? 1 : 3)
        out.push_back(s);
    out.insert(out.end(), extra);
    return out;
}

constexpr int kOffset = 2;   // shapes are drawn two pixels in, so that strays outside the box show

// Distance of pixel (x, y)'s centre from the ellipse inscribed in the pixel block of the given
// width and height at the offset, along the curve's normal (first order).
double distanceFromCurve(int x, int y, int width, int height)
{
    const double a = width / 2.0, b = height / 2.0;
    const double px = x - kOffset + 0.5 - a, py = y - kOffset + 0.5 - b;
    const double f = (px * px) / (a * a) + (py * py) / (b * b) - 1.0;
    const double gradient = 2.0 * std::hypot(px / (a * a), py / (b * b));
    return gradient > 0 ? std::abs(f) / gradient : 1e9;
}

// Elliptic regions in boxes with a side under this are not compared: there the platform's shape
// strays from the ellipse by more than a pixel, for a box three pixels wide even painting whole
// rows outside the box; ours stays the ellipse.
constexpr int kSmallestComparedEllipse = 8;

// The platform makes its elliptic regions with an incremental approximation that, where the
// curve passes close to a pixel centre, sometimes takes or leaves that pixel against the curve;
// ours takes a pixel exactly when its centre lies inside. They may differ only in such pixels.
constexpr double kNearTheCurve = 0.35;

PixelSet platformEllipse(int w, int h)
{
    GdiCanvas canvas(w + 2 * kOffset, h + 2 * kOffset);
    HRGN region = CreateEllipticRgn(kOffset, kOffset, kOffset + w, kOffset + h);
    FillRgn(canvas.dc(), region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(region);
    return canvas.drawn();
}

PixelSet ourEllipse(int w, int h)
{
    Surface s = whiteSurface(w + 2 * kOffset, h + 2 * kOffset);
    fillRegion(s, Region::fromEllipse({kOffset, kOffset, kOffset + w, kOffset + h}), Brush::solid(kBlack));
    return drawn(s);
}

TEST(GdiAgreement, EllipticRegions)
{
    // Sizes the oracle showed to agree exactly, the launcher's button among them.
    for (const auto& [w, h] : {std::pair{89, 41}, {99, 59}, {50, 30}, {30, 20}, {7, 5}})
        EXPECT_EQ(ourEllipse(w, h), platformEllipse(w, h)) << w << " x " << h;

    for (int w : sizes(24, 100, {88, 89}))
        for (int h : sizes(20, 60, {40, 41})) {
            if (w < kSmallestComparedEllipse || h < kSmallestComparedEllipse)
                continue;
            const PixelSet difference = symmetricDifference(ourEllipse(w, h), platformEllipse(w, h));
            for (const auto& [x, y] : difference)
                ASSERT_LE(distanceFromCurve(x, y, w - 1, h - 1), kNearTheCurve)
                    << w << " x " << h << ": a pixel away from the curve differs:" << describe(difference);
        }
}

// A region of the platform's as ours, rectangle by rectangle.
Region ourCopy(HRGN region)
{
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<std::byte> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    GetRegionData(region, size, data);
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    Region out;
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        out = out.united(Region::fromRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom));
    return out;
}

TEST(GdiAgreement, FramesOfRegions)
{
    // The same region framed by both: the platform's elliptic region, copied into ours. Boxes
    // three pixels wide give the platform a region with rectangles of any size (different from
    // call to call), so the boxes too small to compare as ellipses are left out here as well.
    for (int w : sizes(24, 100, {88, 89}))
        for (int h : sizes(20, 60, {40, 41}))
            for (const auto& [fw, fh] : {std::pair{1, 1}, {2, 1}, {1, 3}}) {
                if (w < kSmallestComparedEllipse || h < kSmallestComparedEllipse)
                    continue;
                HRGN region = CreateEllipticRgn(kOffset, kOffset, kOffset + w, kOffset + h);
                GdiCanvas canvas(w + 2 * kOffset, h + 2 * kOffset);
                FrameRgn(canvas.dc(), region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), fw, fh);
                Surface s = whiteSurface(w + 2 * kOffset, h + 2 * kOffset);
                frameRegion(s, ourCopy(region), Brush::solid(kBlack), fw, fh);
                DeleteObject(region);
                ASSERT_EQ(drawn(s), canvas.drawn()) << w << " x " << h << " framed " << fw << " x " << fh;
            }
}

// The outline of an arc's box (the edge pixels of the elliptic region of the box one pixel
// larger), counter-clockwise by the angle of each pixel's centre from the box's centre.
struct Outline {
    std::vector<std::pair<int, int>> pixels;
    double cx, cy;

    Outline(int left, int top, int right, int bottom) : cx((left + right) / 2.0), cy((top + bottom) / 2.0)
    {
        const Region region = Region::fromEllipse({left, top, right + 1, bottom + 1});
        std::vector<std::pair<double, std::pair<int, int>>> sorted;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (region.contains(x, y) && (!region.contains(x - 1, y) || !region.contains(x + 1, y) ||
                                              !region.contains(x, y - 1) || !region.contains(x, y + 1)))
                    sorted.push_back({angle(x + 0.5, y + 0.5), {x, y}});
        std::sort(sorted.begin(), sorted.end());
        for (const auto& entry : sorted)
            pixels.push_back(entry.second);
    }
    double angle(double x, double y) const
    {
        const double a = std::atan2(-(y - cy), x - cx);
        return a < 0 ? a + 2 * 3.14159265358979323846 : a;
    }
    // Where a ray towards (x, y) crosses the outline: the number of pixels before it.
    int crossing(int x, int y) const
    {
        int before = 0;
        for (const auto& [px, py] : pixels)
            before += angle(px + 0.5, py + 0.5) < angle(x, y);
        return before;
    }
    // Steps along the outline from a pixel to a crossing; a large number for a pixel off it.
    int stepsTo(std::pair<int, int> pixel, int crossingAt) const
    {
        const int n = int(pixels.size());
        for (int i = 0; i < n; ++i)
            if (pixels[std::size_t(i)] == pixel) {
                const int d = std::abs(i - crossingAt) % n;
                return std::min(d, n - d);
            }
        return 1 << 20;
    }
};

TEST(GdiAgreement, FullAndHalfArcs)
{
    // An arc is the outline of the elliptic region of the box one pixel larger, so arcs are
    // compared where those regions agree. The platform starts and ends an arc a few pixels along
    // the curve from where we do: it walks the outline in an order of its own and leaves out a
    // pixel near the start ray; we take the pixels whose centres lie within the angle and leave
    // out the last one before the end ray, as a line leaves out its end point. So an arc may
    // differ in at most three pixels, each a few steps along the outline from a ray.
    constexpr int kStepsFromARay = 8;
    int compared = 0;
    for (int w : sizes(24, 100, {88, 89}))
        for (int h : sizes(20, 60, {40, 41})) {
            if (w < kSmallestComparedEllipse || h < kSmallestComparedEllipse)
                continue;
            if (ourEllipse(w + 1, h + 1) != platformEllipse(w + 1, h + 1))
                continue;
            ++compared;
            const int left = kOffset, top = kOffset, right = kOffset + w, bottom = kOffset + h;
            const int middle = top + h / 2;
            const Outline outline(left, top, right, bottom);
            struct ArcCase {
                const char* name;
                int xStart, yStart, xEnd, yEnd;
            };
            const ArcCase arcs[] = {
                {"full", left, top, left, top},
                {"top half", right, middle, left, middle},
                {"bottom half", left, middle, right, middle},
            };
            for (const ArcCase& a : arcs) {
                GdiCanvas canvas(w + 2 * kOffset, h + 2 * kOffset);
                SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
                Arc(canvas.dc(), left, top, right, bottom, a.xStart, a.yStart, a.xEnd, a.yEnd);
                Surface s = whiteSurface(w + 2 * kOffset, h + 2 * kOffset);
                s.selectPen(Pen{PenStyle::Solid, 1, kBlack});
                arc(s, left, top, right, bottom, a.xStart, a.yStart, a.xEnd, a.yEnd);
                const PixelSet difference = symmetricDifference(drawn(s), canvas.drawn());
                const int start = outline.crossing(a.xStart, a.yStart), end = outline.crossing(a.xEnd, a.yEnd);
                for (const auto& pixel : difference)
                    ASSERT_LE(std::min(outline.stepsTo(pixel, start), outline.stepsTo(pixel, end)), kStepsFromARay)
                        << a.name << " arc of " << w << " x " << h << " differs away from its ends:" << describe(difference);
                EXPECT_LE(difference.size(), 3u) << a.name << " arc of " << w << " x " << h << describe(difference);
            }
        }
    EXPECT_GT(compared, 100);
}

TEST(GdiAgreement, Lines)
{
    for (int dx = -20; dx <= 20; ++dx)
        for (int dy = -20; dy <= 20; ++dy) {
            GdiCanvas canvas(41, 41);
            SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
            MoveToEx(canvas.dc(), 20, 20, nullptr);
            LineTo(canvas.dc(), 20 + dx, 20 + dy);
            Surface s = whiteSurface(41, 41);
            s.selectPen(Pen{PenStyle::Solid, 1, kBlack});
            s.moveTo({20, 20});
            lineTo(s, {20 + dx, 20 + dy});
            ASSERT_EQ(drawn(s), canvas.drawn()) << "to (" << 20 + dx << "," << 20 + dy << ")";
        }
}

TEST(GdiAgreement, Rectangles)
{
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    for (int w : sizes(24, 100, {88, 89}))
        for (int h : sizes(20, 60, {40, 41}))
            for (bool withPen : {true, false}) {
                GdiCanvas canvas(w + 2 * kOffset, h + 2 * kOffset);
                SelectObject(canvas.dc(), GetStockObject(withPen ? BLACK_PEN : NULL_PEN));
                SelectObject(canvas.dc(), grey);
                Rectangle(canvas.dc(), kOffset, kOffset, kOffset + w, kOffset + h);
                Surface s = whiteSurface(w + 2 * kOffset, h + 2 * kOffset);
                s.selectPen(Pen{withPen ? PenStyle::Solid : PenStyle::Null, 1, kBlack});
                s.selectBrush(Brush::solid(Rgb(128, 128, 128)));
                rectangle(s, kOffset, kOffset, kOffset + w, kOffset + h);
                ASSERT_EQ(colours(s), canvas.colours()) << w << " x " << h << (withPen ? " with" : " without") << " a pen";
                SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
            }
    DeleteObject(grey);
}

TEST(GdiAgreement, FocusRectangles)
{
    for (int w : sizes(24, 100, {88, 89}))
        for (int h : sizes(20, 60, {40, 41}))
            for (int left : {2, 3})
                for (int top : {2, 3}) {
                    GdiCanvas canvas(w + 5, h + 5);
                    const RECT r{left, top, left + w, top + h};
                    DrawFocusRect(canvas.dc(), &r);
                    Surface s = whiteSurface(w + 5, h + 5);
                    drawFocusRect(s, {left, top, left + w, top + h});
                    ASSERT_EQ(drawn(s), canvas.drawn()) << w << " x " << h << " at " << left << "," << top;
                }
}

}  // namespace
