/*
 * Implements the surface's state handling. Each setter swaps in the new value with std::exchange
 * and returns the old one. isVisible joins the bitmap bounds with the optional clip region.
 * SurfaceGuard copies every selection except the bitmap when it is built and writes them back
 * through the same setters when it is destroyed.
 */
#include "platform/raster/Surface.h"

#include <utility>

namespace raster {

Pen Pen::fromStyle(int style, int width, Rgb colour)
{
    PenStyle s = PenStyle::Solid;
    // Numbers outside the cases, such as 7, keep Solid; the width is passed through unchanged.
    switch (style) {
    case 1: s = PenStyle::Dash; break;
    case 2: s = PenStyle::Dot; break;
    case 3: s = PenStyle::DashDot; break;
    case 4: s = PenStyle::DashDotDot; break;
    case 5: s = PenStyle::Null; break;
    case 6: s = PenStyle::InsideFrame; break;
    case 8: s = PenStyle::Alternate; break;
    default: break;
    }
    return {s, width, colour};
}

Surface::Surface(int width, int height, BitmapFormat format) : bitmap_(width, height, format) {}

Surface::Surface(Bitmap bitmap) : bitmap_(std::move(bitmap)) {}

Bitmap Surface::setBitmap(Bitmap bitmap)
{
    return std::exchange(bitmap_, std::move(bitmap));
}

Pen Surface::selectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush Surface::selectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Font Surface::selectFont(const Font& font) { return std::exchange(font_, font); }
Rgb Surface::setTextColour(Rgb colour) { return std::exchange(textColour_, colour); }
Rgb Surface::setBackgroundColour(Rgb colour) { return std::exchange(backgroundColour_, colour); }
BackgroundMode Surface::setBackgroundMode(BackgroundMode mode) { return std::exchange(backgroundMode_, mode); }
Point Surface::moveTo(Point p) { return std::exchange(position_, p); }

void Surface::selectClipRegion(const Region* region)
{
    // The region is copied, so the caller's region may change or go away afterwards.
    if (region)
        clip_ = *region;
    else
        clip_.reset();
}

bool Surface::isVisible(int x, int y) const
{
    // The bitmap bounds are tested first; without a clip region they alone decide.
    if (x < 0 || y < 0 || x >= bitmap_.width() || y >= bitmap_.height())
        return false;
    return !clip_ || clip_->contains(x, y);
}

SurfaceGuard::SurfaceGuard(Surface& surface)
    : surface_(surface),
      pen_(surface.pen()),
      brush_(surface.brush()),
      font_(surface.font()),
      textColour_(surface.textColour()),
      backgroundColour_(surface.backgroundColour()),
      backgroundMode_(surface.backgroundMode()),
      position_(surface.currentPosition())
{
    // Without a clip region clip_ stays empty, so the destructor clears clipping rather than
    // leaving what was selected meanwhile.
    if (const Region* clip = surface.clipRegion())
        clip_ = *clip;
}

SurfaceGuard::~SurfaceGuard()
{
    surface_.selectPen(pen_);
    surface_.selectBrush(brush_);
    surface_.selectFont(font_);
    surface_.setTextColour(textColour_);
    surface_.setBackgroundColour(backgroundColour_);
    surface_.setBackgroundMode(backgroundMode_);
    // A pointer to the guard's own copy is passed; the surface keeps its own copy.
    surface_.selectClipRegion(clip_ ? &*clip_ : nullptr);
    surface_.moveTo(position_);
}

}  // namespace raster
