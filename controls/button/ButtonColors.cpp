// Colours and fonts of the button control: system colours, colour shifting, gradient ramps,
// and the caches of derived colours, font and picture facts.

#include "controls/button/ButtonColors.h"

#include "controls/button/uxButtons_H_p.h"
#include "platform/raster/Painter.h"
#include "platform/raster/Surface.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace ux {

namespace {

// The platform's standard system colours by index (0 to 30).
constexpr RgbValue kStandardColours[] = {
    rgb(200, 200, 200), rgb(0, 0, 0),       rgb(153, 180, 209), rgb(191, 205, 219),  // scroll bar .. inactive caption
    rgb(240, 240, 240), rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),        // menu, window, frame, menu text
    rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(180, 180, 180), rgb(244, 247, 252),  // window text .. inactive border
    rgb(171, 171, 171), rgb(0, 120, 215),   rgb(255, 255, 255), rgb(240, 240, 240),  // app workspace .. button face
    rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(0, 0, 0),        // shadow, grey text, button text, inactive caption text
    rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),        // highlight, dark shadow, light, info text
    rgb(255, 255, 225), rgb(0, 0, 0),       rgb(0, 102, 204),   rgb(185, 209, 234),  // info back, -, hot light, gradient active
    rgb(215, 228, 242), rgb(0, 120, 215),   rgb(240, 240, 240),                      // gradient inactive, menu highlight, menu bar
};

RgbValue fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

int clampChannel(int v) { return std::clamp(v, 0, 255); }

}  // namespace

RgbValue SystemColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 5: return fromQColor(palette.color(QPalette::Base));
    case 8: return fromQColor(palette.color(QPalette::Text));
    case 13: return fromQColor(palette.color(QPalette::Highlight));
    case 14: return fromQColor(palette.color(QPalette::HighlightedText));
    case 15: return fromQColor(palette.color(QPalette::Button));
    case 16: return fromQColor(palette.color(QPalette::Dark));
    case 18: return fromQColor(palette.color(QPalette::ButtonText));
    case 20: return fromQColor(palette.color(QPalette::Light));
    case 21: return fromQColor(palette.color(QPalette::Shadow));
    case 22: return fromQColor(palette.color(QPalette::Midlight));
    case 23: return fromQColor(palette.color(QPalette::ToolTipText));
    case 24: return fromQColor(palette.color(QPalette::ToolTipBase));
    default: break;
    }
    if (index >= 0 && index < int(std::size(kStandardColours)))
        return kStandardColours[index];
    return 0;
}

RgbValue TranslateColor(OleColor colour)
{
    return colour < 0 ? SystemColor(colour & 0xFF) : colour;
}

RgbValue ShiftColor(RgbValue colour, int& shift, bool scaleBlue, bool avoidBlackWhite, bool invert)
{
    // A black result moves up and a white one down, so at most two retries happen; the bound
    // keeps a pathological shift from looping.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int red = colour & 0xFF;
        int green = (colour >> 8) & 0xFF;
        int blue = (colour >> 16) & 0xFF;
        red += shift;
        green += shift;
        blue += scaleBlue ? (shift * blue) / 192 : shift;  // C++ division truncates toward zero
        red = clampChannel(red);
        green = clampChannel(green);
        blue = clampChannel(blue);
        if (invert) {
            red = 255 - red;
            green = 255 - green;
            blue = 255 - blue;
        }
        const RgbValue result = red + green * 256 + blue * 65536;
        if (!avoidBlackWhite || (result != 0 && result != 0xFFFFFF))
            return result;
        shift = shift == 0 ? 64 : -shift;
    }
    return colour;
}

void BuildColorRamp(std::span<RgbValue> ramp, RgbValue fromColor, RgbValue toColor)
{
    if (ramp.empty())
        return;
    const int n = int(ramp.size()) - 1;
    float r = float(redOf(fromColor));
    float g = float(greenOf(fromColor));
    float b = float(blueOf(fromColor));
    // A one-entry ramp has no steps (the division by n would be by zero).
    const float stepR = n > 0 ? float(redOf(toColor) - r) / float(n) : 0.0f;
    const float stepG = n > 0 ? float(greenOf(toColor) - g) / float(n) : 0.0f;
    const float stepB = n > 0 ? float(blueOf(toColor) - b) / float(n) : 0.0f;
    ramp[0] = fromColor;
    for (int k = 1; k <= n; ++k) {
        r = std::clamp(r + stepR, 0.0f, 255.0f);
        g = std::clamp(g + stepG, 0.0f, 255.0f);
        b = std::clamp(b + stepB, 0.0f, 255.0f);
        ramp[k] = int(g) * 256 + int(r) + int(b) * 65536;
    }
}

int FontRecordHeight(double points, int twipsPerPixel)
{
    return int(std::lround(-20.0 * points / double(twipsPerPixel)));
}

}  // namespace ux

using namespace ux;

ux::RgbValue uxButtons_HPrivate::TranslateColor(ux::OleColor colour) const
{
    return ux::TranslateColor(colour);
}

void uxButtons_HPrivate::UpdateCache(const QString& what)
{
    if (what.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
        if (!surfaceDC)
            return;
        raster::LogFont record;
        record.faceName = hostFont.family().left(31);
        // A font given in pixels asks for that character height; one in points is converted.
        record.height = hostFont.pixelSize() > 0 ? -hostFont.pixelSize() : FontRecordHeight(hostFont.pointSizeF());
        record.weight = int(hostFont.weight());
        record.italic = hostFont.italic();
        record.underline = hostFont.underline();
        record.strikeOut = hostFont.strikeOut();
        record.charSet = 1;
        // A font asked to be drawn without smoothing keeps that in the record's quality.
        if (hostFont.styleStrategy() & QFont::NoAntialias)
            record.quality = 3;
        surfaceDC->selectFont(raster::Font::create(record));
        surfaceHasFont = true;
    } else if (what.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0) {
        if (!picture || picture->image.isNull()) {
            imageCache = QImage();
            pictureWidth = 0;
            pictureHeight = 0;
            return;
        }
        pictureIsIcon = picture->isIcon ? 1 : 0;
        pictureWidth = picture->image.width();
        pictureHeight = picture->image.height();
    } else if (what.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
        const RgbValue b = TranslateColor(backColor);
        const RgbValue h = TranslateColor(hoverBackColor);
        faceColor = b;
        faceShadeColor = b;
        hoverFaceColor = h;
        switch (buttonStyle) {
        case StyleRoundedBlack:
            faceColor = ShiftColor(b, 31);
            hoverFaceColor = ShiftColor(h, 31);
            faceShadeColor = ShiftColor(0x808080, -16);
            faceLightColor = ShiftColor(0x808080, 16, true);
            break;
        case StyleRoundedBlue:
            faceColor = ShiftColor(b, 48, true);
            hoverFaceColor = ShiftColor(h, 48, true);
            faceShadeColor = ShiftColor(faceColor, -32, true);
            faceLightColor = ShiftColor(0xFFFFFF, -32, true);
            break;
        case StyleHighlightFrame:
            faceShadeColor = ShiftColor(0x808080, 12);
            faceLightColor = ShiftColor(faceShadeColor, 31);
            break;
        default:
            faceLightColor = ShiftColor(0xFFFFFF, -32);
            break;
        }
    }
}
