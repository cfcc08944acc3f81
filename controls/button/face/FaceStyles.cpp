// The face of each style from a table indexed by the style's number, the outline that shaped
// buttons get on the window after their face, and the set-up of a surface for faces.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/Face.h"

#include <iterator>

namespace ux {

namespace {

using Renderer = FaceResult (*)(const FaceOption&, FaceCanvas&);

// By ButtonStyle number.
constexpr Renderer kRenderers[] = {
    drawClassicFace,         // StyleClassic
    drawFramedBevelFace,     // StyleFramedBevel
    drawRoundedBlueFace,     // StyleRoundedBlue
    drawHighlightFrameFace,  // StyleHighlightFrame
    drawThinEdgeFace,        // StyleThinEdge
    drawFlatFace,            // StyleFlat
    drawSoftBevelFace,       // StyleSoftBevel
    drawRoundedBlackFace,    // StyleRoundedBlack
};
static_assert(std::size(kRenderers) == StyleRoundedBlack + 1, "one renderer per face style");

}  // namespace

bool drawFace(const FaceOption& option, FaceCanvas& canvas, FaceResult& result)
{
    if (option.style < 0 || option.style >= int(std::size(kRenderers)))
        return false;
    result = kRenderers[option.style](option, canvas);
    return true;
}

const raster::Region* windowOutline(const FaceOption& o, const FaceResult& result, RgbValue& colour)
{
    colour = result.outlineColour;
    if (result.level != RedrawLevel::FaceAndOutline)
        return nullptr;
    const bool roundedBlue = o.style == StyleRoundedBlue;
    if (o.isCutFromPicture()) {
        if (!o.hovering || o.pressed) {
            if (!o.hasDefaultLook())
                return nullptr;
            if (o.value && !roundedBlue)
                colour = ShiftColor(o.faceShadeColor, -32);
            return o.shape == ShapeCustomShaded ? o.innerRegion : o.outerRegion;
        }
        colour = roundedBlue ? result.outlineColour : o.hoverFaceColor;
        if (colour == o.backColor && !roundedBlue)
            return nullptr;
        return o.windowRegion;
    }
    if (o.shape == ShapeOvalShaded || o.shape == ShapeOvalShadedBare)
        return roundedBlue && !o.pressed ? o.outerRegion : nullptr;
    if (o.shape == ShapeOvalOutlined)
        return roundedBlue && !o.pressed ? o.outerRegion : o.windowRegion;
    return nullptr;
}

void prepareFaceSurface(raster::Surface& surface, const raster::Font& font)
{
    surface.setBackgroundMode(raster::BackgroundMode::NewTransparent);
    surface.selectBrush(raster::Brush::solid(raster::kBlack));
    surface.selectPen(raster::Pen{});
    surface.selectFont(font);
}

}  // namespace ux
