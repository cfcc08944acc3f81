#pragma once
// What the control keeps to show its face on a device whose pixel ratio is not 1: the face
// made at device pixels and what it was made from, and the caption's and picture's drawing
// steps as noted while the face was drawn without them (ButtonDeviceFace.cpp).

#include "controls/button/ButtonTypes.h"
#include "controls/button/face/FaceCanvas.h"
#include "platform/raster/Font.h"
#include "platform/raster/text/TextLayout.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace ux {

struct DeviceFace {
    // The caption's and picture's drawings and the face before the focus, noted while the face
    // is drawn for the device.
    FaceNotes notes;

    // The face last made: for this ratio, from this window image and caption, drawn at device
    // pixels or (drawn false) the window's face enlarged as it stood. One face only.
    bool drawn = false;
    qreal ratio = 0;
    QImage source;
    QString caption;
    QImage image;

    // The font at device pixels for one font of the control, and the caption's lines in it.
    const void* fontOf = nullptr;
    qreal fontRatio = 0;
    raster::Font font;
    raster::TextLayout layout;

    // The picture scaled once to one device size, with its key colour made transparent.
    const void* pictureOf = nullptr;
    QImage picture;
};

}  // namespace ux
