// The face drawn for devices whose pixel ratio is 1.5 or 2, through QWidget::render into an
// image of that ratio, against the same button's face at 1x: the face's pixels are enlarged by
// whole device pixels (exactly 2 x 2 at a ratio of 2) and never blended, the rings stay one
// device pixel wide at 1.5, and the caption is drawn at the device's resolution.

#include "tests/button/ButtonProbe.h"
#include "tests/button/FaceFixture.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

using namespace ux;
using Probe = uxButtonsProbe;

namespace {

constexpr QRgb kOutside = 0xFFFF00FF;  // what render() leaves where the button has no pixel

QImage renderAt(QWidget& widget, qreal ratio)
{
    QImage image(int(std::ceil(widget.width() * ratio)), int(std::ceil(widget.height() * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kOutside);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

std::set<QRgb> coloursOf(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

// The caption's rectangle in device pixels, grown by `margin` logical pixels (its shade copies).
QRect deviceCaption(const uxButtons_H& button, qreal ratio, int margin)
{
    const RectL r = Probe::captionRect(button);
    return QRect(QPoint(int(std::floor((r.left - margin) * ratio)), int(std::floor((r.top - margin) * ratio))),
                 QPoint(int(std::ceil((r.right + margin) * ratio)) - 1, int(std::ceil((r.bottom + margin) * ratio)) - 1));
}

struct Scene {
    int style;
    int shape;
    quint16 flags;  // StateDefaultLook draws the focus rectangle
    int captionStyle;
    const char* caption = "Aiuto 42";
};

struct DevicePixelsTest : FaceFixture {
    void setUp(const Scene& s, bool smooth = true)
    {
        setUpStyle(s.style, QString::fromUtf8(s.caption));
        if (smooth) {
            QFont font = button.font();
            font.setStyleStrategy(QFont::PreferAntialias);
            button.setFont(font);
        }
        button.setButtonShape(s.shape);
        button.setCaptionStyle(s.captionStyle);
        Probe::stateFlags(button) = s.flags;
        Probe::drawButton(button);
    }
};

const Scene kScenes[] = {
    {StyleClassic, ShapeRectangle, StateDefaultLook, CaptionFlat},
    {StyleFramedBevel, ShapeRectangle, 0, CaptionRaised},
    {StyleRoundedBlue, ShapeRectangle, StateDefaultLook, CaptionFlat},
    {StyleHighlightFrame, ShapeSlantLeft, StateDefaultLook, CaptionFlat},
    {StyleThinEdge, ShapeSlantBoth, 0, CaptionSunken},
    {StyleFlat, ShapeRectangle, StateDefaultLook, CaptionFlat},
    {StyleSoftBevel, ShapeOvalShaded, StateDefaultLook, CaptionFlat},
    {StyleRoundedBlack, ShapeOvalOutlined, StateDefaultLook, CaptionFlat},
    {StyleRoundedBlack, ShapeRectangle, 0, CaptionFlat},
    {StyleClassic, ShapeSlantRight, StateDefaultLook, CaptionRaised},
    {StyleThinEdge, ShapeRectangle, StateDefaultLook, CaptionFlat, "&Aiuto||due righe"},  // access key, two lines
    {StyleSoftBevel, ShapeRectangle, StateButtonDown | StateHoverLook, CaptionFlat},       // pressed
    {StyleRoundedBlue, ShapeOvalShaded, StateButtonDown | StateHoverLook, CaptionFlat},
};

// At 1 the render is the face itself; at 1.5 and 2 every pixel outside the caption has a colour
// of the 1x face (nothing blended along the edges), and at 2 it is the 1x pixel, enlarged.
TEST_F(DevicePixelsTest, TheFaceIsEnlargedByWholeDevicePixels)
{
    for (const Scene& s : kScenes) {
        SCOPED_TRACE(testing::Message() << "style " << s.style << " shape " << s.shape);
        setUp(s);
        const QImage once = renderAt(button, 1.0);
        QImage face = button.WindowImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (once.pixel(x, y) != kOutside) {
                    ASSERT_EQ(once.pixel(x, y), face.pixel(x, y) | 0xFF000000u) << x << ", " << y;
                }

        const std::set<QRgb> faceColours = coloursOf(face);
        for (const qreal ratio : {1.5, 2.0}) {
            SCOPED_TRACE(ratio);
            const QImage scaled = renderAt(button, ratio);
            const QRect caption = deviceCaption(button, ratio, 2);
            int foreign = 0, moved = 0, shown = 0;
            for (int y = 0; y < scaled.height(); ++y) {
                for (int x = 0; x < scaled.width(); ++x) {
                    const QRgb p = scaled.pixel(x, y);
                    if (p == kOutside || caption.contains(x, y))
                        continue;
                    ++shown;
                    foreign += !faceColours.count(p);
                    if (ratio == 2.0)
                        moved += p != (face.pixel(x / 2, y / 2) | 0xFF000000u);
                }
            }
            EXPECT_GT(shown, scaled.width() * scaled.height() / 5);
            EXPECT_EQ(foreign, 0) << "pixels of colours the face does not have";
            EXPECT_EQ(moved, 0) << "pixels that are not their 1x pixel enlarged";
        }
    }
}

// At 1.5 the outer, middle and inner rings of a rectangular face are one device pixel each,
// on every side, and the focus rectangle one device pixel wide.
TEST_F(DevicePixelsTest, RingsStayOneDevicePixelAtFractionalRatios)
{
    for (const Scene& s : {kScenes[0], kScenes[2], kScenes[8]}) {
        SCOPED_TRACE(testing::Message() << "style " << s.style);
        setUp(s);
        const QImage face = button.WindowImage();
        const QImage d = renderAt(button, 1.5);
        const int W = face.width(), H = face.height(), DW = d.width(), DH = d.height();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(d.pixel(i, DH / 2), face.pixel(i, H / 2) | 0xFF000000u) << "left " << i;
            EXPECT_EQ(d.pixel(DW - 1 - i, DH / 2), face.pixel(W - 1 - i, H / 2) | 0xFF000000u) << "right " << i;
            EXPECT_EQ(d.pixel(DW / 2, i), face.pixel(W / 2, i) | 0xFF000000u) << "top " << i;
            EXPECT_EQ(d.pixel(DW / 2, DH - 1 - i), face.pixel(W / 2, H - 1 - i) | 0xFF000000u) << "bottom " << i;
        }
        // The corners keep their pixels too.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (d.pixel(x, y) != kOutside) {
                    EXPECT_EQ(d.pixel(x, y), face.pixel(x, y) | 0xFF000000u) << x << ", " << y;
                }
    }
}

// The caption is drawn for the device: at 2 many of its inked 2 x 2 blocks are not one colour
// (an enlarged caption has none; shade copies make wider areas of one colour), at 1.5 its smoothed edges have shades that the face at 1x
// does not show beside them. Without smoothing its pixels are still exactly the caption colour.
TEST_F(DevicePixelsTest, TheCaptionIsDrawnAtDeviceResolution)
{
    for (const Scene& s : kScenes) {
        if (s.shape > ShapeOvalShaded)
            continue;  // these shapes show no caption unless latched
        SCOPED_TRACE(testing::Message() << "style " << s.style << " shape " << s.shape);
        setUp(s);
        const QImage d = renderAt(button, 2.0);
        const QRect caption = deviceCaption(button, 2.0, 0);
        int inked = 0, uniform = 0;
        for (int y = caption.top() & ~1; y + 1 <= caption.bottom(); y += 2) {
            const QRgb ground = d.pixel(caption.left(), y);  // the face beside the caption, row by row
            for (int x = caption.left() & ~1; x + 1 <= caption.right(); x += 2) {
                const QRgb block[4] = {d.pixel(x, y), d.pixel(x + 1, y), d.pixel(x, y + 1), d.pixel(x + 1, y + 1)};
                if (std::all_of(std::begin(block), std::end(block), [&](QRgb c) { return c == ground; }))
                    continue;
                ++inked;
                uniform += std::all_of(std::begin(block), std::end(block), [&](QRgb c) { return c == block[0]; });
            }
        }
        ASSERT_GT(inked, 40);
        EXPECT_LT(uniform, inked * 3 / 4) << uniform << " of " << inked << " inked blocks are one colour";
    }

    setUp(kScenes[0], false);
    const QImage d = renderAt(button, 1.5);
    const QRect caption = deviceCaption(button, 1.5, 0);
    std::set<QRgb> inCaption;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            inCaption.insert(d.pixel(x, y));
    EXPECT_TRUE(inCaption.count(0xFFFFFFFFu));  // the caption's white
    EXPECT_EQ(inCaption.size(), 2u) << "an unsmoothed caption is its colour on the face";
}

// The device face is made again for every new face (a look changed in a batch here), and is
// then drawn at device pixels again.
TEST_F(DevicePixelsTest, TheDeviceFaceFollowsEveryNewFace)
{
    setUp(kScenes[0]);
    const QImage before = renderAt(button, 2.0);
    button.DelayDrawing(true);
    button.setCaption(QStringLiteral("Ferma"));
    button.setBackColor(rgb(200, 30, 30));
    button.DelayDrawing(false);
    const QImage after = renderAt(button, 2.0);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.pixel(after.width() / 2, 6), qRgb(200, 30, 30));
    int mixed = 0;
    const QRect caption = deviceCaption(button, 2.0, 0);
    for (int y = caption.top() & ~1; y + 1 <= caption.bottom(); y += 2)
        for (int x = caption.left() & ~1; x + 1 <= caption.right(); x += 2)
            mixed += !(after.pixel(x, y) == after.pixel(x + 1, y) && after.pixel(x, y) == after.pixel(x, y + 1) &&
                       after.pixel(x, y) == after.pixel(x + 1, y + 1));
    EXPECT_GT(mixed, 20) << "the new caption is drawn at device pixels";
}

// A bitmap picture is scaled from its own pixels for the device, its key colour left out.
TEST_F(DevicePixelsTest, PicturesAreScaledForTheDevice)
{
    QImage art(16, 16, QImage::Format_RGB32);
    art.fill(qRgb(255, 0, 255));  // the key colour: its top-left pixel
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::blue);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    painter.end();
    setUpStyle(StyleClassic);
    button.setPictureSize(16);
    button.setPicture(makePicture(art));
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        button.setEnabled(enabled);
        Probe::drawButton(button);
        const RectL r = Probe::pictureRect(button);
        ASSERT_EQ(r.width(), 16);
        const QImage d = renderAt(button, 2.0);
        int keyed = 0, mixed = 0;
        for (int y = 2 * r.top; y < 2 * r.bottom; y += 2) {
            for (int x = 2 * r.left; x < 2 * r.right; x += 2) {
                const QRgb block[4] = {d.pixel(x, y), d.pixel(x + 1, y), d.pixel(x, y + 1), d.pixel(x + 1, y + 1)};
                for (QRgb c : block)
                    keyed += qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 60;
                mixed += !std::all_of(std::begin(block), std::end(block), [&](QRgb c) { return c == block[0]; });
            }
        }
        EXPECT_EQ(keyed, 0) << "the key colour shows";
        EXPECT_GT(mixed, 10) << "the circle's edge is drawn in 2 x 2 blocks";
    }
}

}  // namespace
