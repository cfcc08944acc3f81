#pragma once
// What a face is drawn on: the surface, and the caches that the drawing keeps between faces
// (gradient ramp, shading lines, the caption's layout) so that an unchanged face costs no new
// work or allocation. The caches belong to whoever draws (the control keeps one set); the canvas
// only refers to them. While the face is drawn for a device of another pixel ratio, the caption
// and picture drawings are noted instead of drawn (FaceNotes).

#include "controls/button/ButtonTypes.h"
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"
#include "platform/raster/text/TextLayout.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ux {

struct FaceCaches {
    // What the kept gradient ramp and its line colours were made for.
    struct GradientKey {
        RgbValue from = -1;
        RgbValue to = -1;
        int bands = 0;
        int step = 0;
        bool forward = false;
        friend bool operator==(const GradientKey&, const GradientKey&) = default;
    };
    GradientKey gradientKey;
    std::vector<RgbValue> ramp;                // gradient ramp, kept to avoid reallocating
    std::vector<raster::Rgb> gradientLines;    // the gradient's colour per pixel line
    std::vector<raster::Rgb> shadingLines;     // the shading's colour per pixel line
    raster::TextLayout captionLayout;          // the caption's lines and glyphs
    QString captionLayoutSource;               // the caption they were made from
    QString captionLayoutText;                 // that caption with its line breaks
};

// The caption and picture drawings, and the surface before the focus, noted during a drawing
// for a device of another pixel ratio, to be drawn there at device pixels.
struct FaceNotes {
    struct Content {
        enum Kind { Caption, Picture } kind = Caption;
        RectL rect{};                        // where it goes, in the control's pixels
        std::uint32_t textColour = 0;        // the caption's colour (0xAARRGGBB)
        int backgroundMode = 1;
        std::optional<raster::Region> clip;  // the surface's clip region at the time
    };
    enum class Focus { None, Dotted, Solid };

    std::vector<Content> content;
    Focus focus = Focus::None;
    QImage beforeFocus;

    void clear()
    {
        content.clear();
        focus = Focus::None;
        beforeFocus = QImage();
    }
};

struct FaceCanvas {
    raster::Surface& surface;
    FaceCaches& caches;
    FaceNotes* notes = nullptr;  // non-null: caption and picture are noted, not drawn
};

}  // namespace ux
