// The steps of the renderer frame that most styles take unchanged: the fill colour, the
// background with the face's own gradient colour, the common caption call, and the latched test
// with the focus colour that goes with it.

#include "controls/button/ButtonColors.h"
#include "controls/button/uxButtons_H.h"
#include "platform/raster/Painter.h"

using namespace ux;

// Chooses the fill, fills the background and draws picture and caption. Answers false when the
// background says that nothing is to be drawn (redrawLevel 0); the renderer then stops.
bool uxButtons_H::FrameStart(ux::RgbValue& fill, qint32& captionColour, int& faceState, int& redrawLevel)
{
    fill = FrameFillColor();
    qint32 gradient = TranslateColor(gradientColor);
    qint32 hover = hoverFaceColor;
    DrawBackground(fill, faceState, redrawLevel, gradient, hover);
    if (redrawLevel == 0)
        return false;
    FrameCaption(fill, captionColour);
    return true;
}

// A latched button takes a black focus outline; a slanted one that is not latched a shade of
// its fill. Answers whether the button is latched.
bool uxButtons_H::FrameFocusColour(ux::RgbValue fill, qint32& captionColour) const
{
    if (IsLatched()) {
        captionColour = 0;
        return true;
    }
    if (buttonShape >= ShapeSlantLeft && buttonShape <= ShapeSlantBoth)
        captionColour = ShiftColor(fill, -48);
    return false;
}

void uxButtons_H::SetFacePixel(int x, int y, ux::RgbValue colour)
{
    if (surfaceDC)
        raster::setPixel(*surfaceDC, x, y, raster::Rgb::fromRef(std::uint32_t(colour)));
}
