/*
 * Implements the bitmap's pixel operations, keeping a monochrome bitmap's words to black or white
 * by passing every stored colour through monoPixel.
 */
#include "platform/raster/Bitmap.h"

namespace raster {

namespace {
// Light colours map to white on a monochrome bitmap.
constexpr std::uint32_t monoPixel(std::uint32_t px)
{
    // Sums the three channels, so a sum of 384 or more (an average of at least 128) is white:
    // 0xFF808080 gives 384 and turns white, 0xFF7F7F7F gives 381 and turns black.
    const unsigned sum = ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF);
    return sum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
}
}  // namespace

Bitmap::Bitmap(int width, int height, BitmapFormat format) : format_(format)
{
    if (width <= 0 || height <= 0)
        return;
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(0xFF000000u);
}

Bitmap Bitmap::fromImage(const QImage& image, BitmapFormat format)
{
    Bitmap b;
    if (image.isNull())
        return b;
    b.format_ = format;
    b.image_ = image.convertToFormat(QImage::Format_RGB32);
    if (format == BitmapFormat::Monochrome) {
        for (int y = 0; y < b.height(); ++y) {
            std::uint32_t* r = b.row(y);
            for (int x = 0; x < b.width(); ++x)
                r[x] = monoPixel(r[x]);
        }
    }
    return b;
}

Rgb Bitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return kBlack;
    return Rgb::fromPixel(row(y)[x]);
}

void Bitmap::setPixel(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    row(y)[x] = isMonochrome() ? monoPixel(colour.pixel()) : colour.pixel();
}

void Bitmap::fill(Rgb colour)
{
    if (!isNull())
        image_.fill(isMonochrome() ? monoPixel(colour.pixel()) : colour.pixel());
}

Bitmap Bitmap::scaled(int w, int h) const
{
    // A width or height of zero or less gives a null bitmap, which is returned at once.
    Bitmap out(w, h, format_);
    if (out.isNull() || isNull())
        return out;
    for (int y = 0; y < h; ++y) {
        // Picks the nearest source row by integer division in 64 bits, so the product cannot
        // overflow: stretching height 4 to 8, row 5 reads row 5*4/8 = 2.
        const std::uint32_t* src = row(int(std::int64_t(y) * height() / h));
        std::uint32_t* dst = out.row(y);
        for (int x = 0; x < w; ++x)
            dst[x] = src[std::int64_t(x) * width() / w];
    }
    return out;
}

}  // namespace raster
