#pragma once
// Colour arithmetic of the button control, as free functions so that they can be checked alone.

#include "controls/button/ButtonTypes.h"

#include <span>

namespace ux {

// An OLE colour as plain RGB: system colours (negative values) through SystemColor, others unchanged.
RgbValue TranslateColor(OleColor colour);

// The platform's system colour of an index: the application palette's colour where a palette
// role matches, otherwise the platform's standard value.
RgbValue SystemColor(int index);

// Brightens (positive shift) or darkens a colour channel by channel; blue in proportion to
// itself with scaleBlue. With avoidBlackWhite a pure black or white result is retried with the
// shift turned round (64 when it was 0), and the shift used is written back.
RgbValue ShiftColor(RgbValue colour, int& shift, bool scaleBlue = false, bool avoidBlackWhite = false,
                    bool invert = false);
// The same without the written-back shift.
inline RgbValue ShiftColor(RgbValue colour, const int& shift, bool scaleBlue = false, bool avoidBlackWhite = false,
                           bool invert = false)
{
    int s = shift;
    return ShiftColor(colour, s, scaleBlue, avoidBlackWhite, invert);
}

// Fills every entry of ramp, from fromColor at entry 0 towards toColor at the last entry, with
// single-precision running sums as the gradient has always used.
void BuildColorRamp(std::span<RgbValue> ramp, RgbValue fromColor, RgbValue toColor);

// The logical-font height of a size in points on a screen with the given twips per pixel:
// negative, asking for that character height in pixels.
int FontRecordHeight(double points, int twipsPerPixel = 15);

}  // namespace ux
