#pragma once
// A bitmap the drawing layer paints into: 32-bit colour or 1-bit monochrome.
// Both formats keep their pixels as 32-bit words (0xFFRRGGBB) in a QImage, so blits never
// branch per pixel on the format; a monochrome bitmap only ever holds black and white.

#include "platform/raster/Geometry.h"

#include <QImage>
#include <cstdint>

namespace raster {

enum class BitmapFormat { Colour, Monochrome };

class Bitmap {
public:
    Bitmap() = default;  // null bitmap: 0 x 0, every operation on it does nothing
    // A new bitmap filled with black (as a new platform bitmap starts).
    Bitmap(int width, int height, BitmapFormat format = BitmapFormat::Colour);

    // Copies a decoded image (alpha dropped). A monochrome copy maps by luminance.
    static Bitmap fromImage(const QImage& image, BitmapFormat format = BitmapFormat::Colour);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    Size size() const { return {width(), height()}; }
    Rect rect() const { return {0, 0, width(), height()}; }
    BitmapFormat format() const { return format_; }
    bool isMonochrome() const { return format_ == BitmapFormat::Monochrome; }

    // Pixel access without clipping; outside the bitmap pixel() answers black and setPixel() does nothing.
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);
    void fill(Rgb colour);

    // Raw rows of 0xFFRRGGBB words, for fast loops. y must be inside the bitmap.
    std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }
    const std::uint32_t* row(int y) const { return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y)); }

    // A copy stretched to width x height by nearest pixel (colours stay exact, as key colours need).
    [[nodiscard]] Bitmap scaled(int width, int height) const;

    // The pixels as a QImage (Format_RGB32), for showing, saving and text drawing.
    const QImage& image() const { return image_; }
    QImage& image() { return image_; }

private:
    QImage image_;
    BitmapFormat format_ = BitmapFormat::Colour;
};

}  // namespace raster
