#pragma once
// A button's face drawn from its value (FaceOption) on a canvas, as a style draws a control
// from its option: one renderer per face style, chosen from a table by the style's number,
// and the outline that shaped buttons get on the window after the face.

#include "controls/button/face/FaceCanvas.h"
#include "controls/button/face/FaceOption.h"

namespace ux {

/// Draws the face of the option's style; false when the style has no renderer (nothing drawn).
bool drawFace(const FaceOption& option, FaceCanvas& canvas, FaceResult& result);

/// The shape's outline that a redraw draws on the window's own pixels after the face; null
/// when there is none. The colour is written to colour.
const raster::Region* windowOutline(const FaceOption& option, const FaceResult& result, RgbValue& colour);

/// Sets a new surface up as faces expect it: transparent text background, black brush,
/// default pen, the given font.
void prepareFaceSurface(raster::Surface& surface, const raster::Font& font);

// The renderers, one per face style (face/<Style>Face.cpp).
FaceResult drawClassicFace(const FaceOption& option, FaceCanvas& canvas);
FaceResult drawFramedBevelFace(const FaceOption& option, FaceCanvas& canvas);
FaceResult drawRoundedBlueFace(const FaceOption& option, FaceCanvas& canvas);
FaceResult drawHighlightFrameFace(const FaceOption& option, FaceCanvas& canvas);
FaceResult drawThinEdgeFace(const FaceOption& option, FaceCanvas& canvas);
FaceResult drawFlatFace(const FaceOption& option, FaceCanvas& canvas);
FaceResult drawSoftBevelFace(const FaceOption& option, FaceCanvas& canvas);
FaceResult drawRoundedBlackFace(const FaceOption& option, FaceCanvas& canvas);

}  // namespace ux
