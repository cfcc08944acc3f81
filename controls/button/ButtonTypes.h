#pragma once
// Value types, enumerations and constants of the uxButtons_H control.
// Enumerations are plain enums with fixed numbers: the numbers are what is stored and persisted,
// and setters take plain ints so that out-of-range values can be passed and ignored.

#include "platform/raster/Geometry.h"

#include <QImage>
#include <QtGlobal>

#include <memory>

namespace ux {

/// A colour in OLE form: negative values name a system colour by their low byte, others are
/// plain RGB with red in the low byte.
using OleColor = qint32;
/// A plain RGB value, red in the low byte.
using RgbValue = qint32;

inline constexpr OleColor kSysButtonFace = static_cast<OleColor>(0x8000000Fu);
inline constexpr OleColor kSysButtonText = static_cast<OleColor>(0x80000012u);

constexpr RgbValue rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int redOf(RgbValue c) { return c & 0xFF; }
constexpr int greenOf(RgbValue c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(RgbValue c) { return (c >> 16) & 0xFF; }

enum Mode : int { ModeCommand = 0, ModeCheck = 1, ModeOption = 2 };

enum ButtonStyle : int {
    StyleClassic = 0,
    StyleFramedBevel = 1,
    StyleRoundedBlue = 2,
    StyleHighlightFrame = 3,
    StyleThinEdge = 4,
    StyleFlat = 5,
    StyleSoftBevel = 6,
    StyleRoundedBlack = 7,
};

enum ButtonShape : int {
    ShapeRectangle = 0,
    ShapeSlantLeft = 1,
    ShapeSlantRight = 2,
    ShapeSlantBoth = 3,
    ShapeOvalShaded = 4,
    ShapeOvalShadedBare = 5,
    ShapeOvalOutlined = 6,
    ShapeCustom = 7,
    ShapeCustomShaded = 8,
};

enum CaptionAlign : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

enum CaptionStyle : int { CaptionFlat = 0, CaptionSunken = 1, CaptionRaised = 2 };

enum PictureAlign : int {
    PictureLeftEdge = 0,
    PictureLeftOfCaption = 1,
    PictureRightEdge = 2,
    PictureRightOfCaption = 3,
    PictureTopCenter = 4,
    PictureBottomCenter = 5,
};

enum PictureSize : int { Size16 = 0, Size24 = 1, Size32 = 2, SizeStretch = 3, SizeFit = 4 };

enum GradientMode : int {
    GradientNone = 0,
    GradientHorizontal = 1,
    GradientHorizontalReverse = 2,
    GradientVertical = 3,
    GradientVerticalReverse = 4,
};

enum HoverColorLocks : int { LockNone = 0, LockHoverBack = 1, LockHoverFore = 2, LockBoth = 3 };

enum CustomClick : int {
    ClickNormal = 0,
    ClickUp = 1,
    ClickUpRight = 2,
    ClickUpLeft = 3,
    ClickDownRight = 4,
    ClickDownLeft = 5,
    ClickRight = 6,
    ClickDown = 7,
    ClickLeft = 8,
};

enum FontStyle : int { FontBold = 2, FontItalic = 4, FontUnderline = 8 };

/// Bits of stateFlags.
enum StateFlag : quint16 {
    StateDefaultLook = 0x0001,
    StateButtonDown = 0x0002,
    StateHoverLook = 0x0004,
    StateMovedByClick = 0x0400,
};

/// Layout rectangles (right and bottom exclusive) and points are the drawing layer's own.
using RectL = raster::Rect;
using PointL = raster::Point;

/// A picture as the control holds it: the decoded image and whether it came from an icon or
/// cursor (which custom shapes refuse). Shared and immutable; "none" is a null pointer.
struct PictureData {
    QImage image;
    bool isIcon = false;
};
using Picture = std::shared_ptr<const PictureData>;

/// Makes a picture from an image; isIcon marks icons and cursors.
inline Picture makePicture(QImage image, bool isIcon = false)
{
    auto data = std::make_shared<PictureData>();
    data->image = std::move(image);
    data->isIcon = isIcon;
    return data;
}

}  // namespace ux
