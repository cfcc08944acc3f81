// The drawing tools of a face: colours selected into the surface as brush, pen or text colour,
// filled rectangles and single pixels.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/FacePrimitives.h"
#include "platform/raster/Painter.h"

namespace ux::face {

namespace {
raster::Rgb toRaster(RgbValue c) { return raster::Rgb::fromRef(std::uint32_t(c)); }
}  // namespace

void selectColour(FaceCanvas& canvas, PenKind kind, qint32 colour, bool alsoPen, int penWidth, int penStyle)
{
    raster::Surface& s = canvas.surface;
    switch (kind) {
    case PenKind::Brush:
        s.selectBrush(raster::Brush::solid(toRaster(colour)));
        if (alsoPen)
            s.selectPen(raster::Pen::fromStyle(penStyle, penWidth, toRaster(colour)));
        break;
    case PenKind::Pen: s.selectPen(raster::Pen::fromStyle(penStyle, penWidth, toRaster(colour))); break;
    case PenKind::Text: s.setTextColour(toRaster(TranslateColor(colour))); break;
    }
}

void drawRect(FaceCanvas& canvas, int x1, int y1, int x2, int y2, RgbValue fillColor)
{
    selectColour(canvas, PenKind::Brush, fillColor, true, 1, 0);
    // Filled as one block, so that the one-pixel bands of gradients and shadings show: the
    // platform's Rectangle draws nothing at all for a rectangle one pixel high or wide.
    raster::fillRect(canvas.surface, raster::Rect{x1, y1, x2, y2}.normalized(), canvas.surface.brush());
}

void setFacePixel(FaceCanvas& canvas, int x, int y, RgbValue colour)
{
    raster::setPixel(canvas.surface, x, y, toRaster(colour));
}

}  // namespace ux::face
