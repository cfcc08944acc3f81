#pragma once
// A device-context-like drawing surface: a bitmap plus the selected pen, brush, font,
// text and background colours, background mode, clip region and current position.
// Drawing operations (Painter.h, Blit.h, Text.h) read this state; none of them changes it
// except where the operation says so (lineTo moves the current position).

#include "platform/raster/Bitmap.h"
#include "platform/raster/Font.h"
#include "platform/raster/Geometry.h"
#include "platform/raster/Region.h"

#include <optional>

namespace raster {

// Pen styles with the platform's numbers, so stored style values can be passed straight in.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6, Alternate = 8 };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;  // pixels; 0 counts as 1. Wider pens draw solid, as the platform's cosmetic rule says.
    Rgb colour;
    // From the platform's numbers; an unknown style gives a solid pen.
    static Pen fromStyle(int style, int width, Rgb colour);
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle { Solid = 0, Null = 1 };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Rgb colour;
    static Brush solid(Rgb colour) { return {BrushStyle::Solid, colour}; }
    static Brush null() { return {BrushStyle::Null, Rgb()}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// Opaque fills text cells and pen-style gaps with the background colour; the others leave
// them alone (3 is the platform's NEWTRANSPARENT, which behaves as Transparent here).
enum class BackgroundMode { Transparent = 1, Opaque = 2, NewTransparent = 3 };

class Surface {
public:
    // A surface with no bitmap: every drawing does nothing until one is set.
    Surface() = default;
    // A surface over a new black bitmap of the given size.
    Surface(int width, int height, BitmapFormat format = BitmapFormat::Colour);
    // A surface over the given bitmap (taken over).
    explicit Surface(Bitmap bitmap);

    // Bitmap: the pixels drawn into. Replacing it keeps every other selection; the clip
    // region stays as it is (clipping always also stops at the bitmap's edges).
    Bitmap& bitmap() { return bitmap_; }
    const Bitmap& bitmap() const { return bitmap_; }
    Bitmap setBitmap(Bitmap bitmap);  // returns the previous bitmap
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    bool isMonochrome() const { return bitmap_.isMonochrome(); }

    // Selections return the object they replace, as the platform's SelectObject does.
    // A new surface holds a black solid pen of width 1, a white solid brush and the stock font.
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    Font selectFont(const Font& font);
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const Font& font() const { return font_; }

    // Text colour (default black), background colour (default white), background mode (default opaque).
    // Each setter returns the previous value. They also drive colour <-> monochrome blits (Blit.h).
    Rgb setTextColour(Rgb colour);
    Rgb setBackgroundColour(Rgb colour);
    BackgroundMode setBackgroundMode(BackgroundMode mode);
    Rgb textColour() const { return textColour_; }
    Rgb backgroundColour() const { return backgroundColour_; }
    BackgroundMode backgroundMode() const { return backgroundMode_; }
    bool isOpaque() const { return backgroundMode_ == BackgroundMode::Opaque; }

    // Clip region in surface pixels (a copy is kept). nullptr / clearClipRegion removes clipping.
    void selectClipRegion(const Region* region);
    void setClipRegion(const Region& region) { selectClipRegion(&region); }
    void clearClipRegion() { selectClipRegion(nullptr); }
    const Region* clipRegion() const { return clip_ ? &*clip_ : nullptr; }
    // Whether a pixel may be drawn: inside the bitmap and the clip region.
    bool isVisible(int x, int y) const;

    // Current position for lineTo (Painter.h).
    Point currentPosition() const { return position_; }
    Point moveTo(Point p);  // returns the previous position

private:
    Bitmap bitmap_;
    Pen pen_{};
    Brush brush_{BrushStyle::Solid, kWhite};
    Font font_;
    Rgb textColour_ = kBlack;
    Rgb backgroundColour_ = kWhite;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
    std::optional<Region> clip_;
    Point position_;
};

// Restores a surface's pen, brush, font, colours, background mode, clip region and
// current position when it goes out of scope (the bitmap is not touched).
class SurfaceGuard {
public:
    explicit SurfaceGuard(Surface& surface);
    ~SurfaceGuard();
    SurfaceGuard(const SurfaceGuard&) = delete;
    SurfaceGuard& operator=(const SurfaceGuard&) = delete;

private:
    Surface& surface_;
    Pen pen_;
    Brush brush_;
    Font font_;
    Rgb textColour_;
    Rgb backgroundColour_;
    BackgroundMode backgroundMode_;
    std::optional<Region> clip_;
    Point position_;
};

}  // namespace raster
