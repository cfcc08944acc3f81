// Caption and picture layout. Text sizes depend on the font, so each case measures the caption
// in the surface's own font and checks the placement rules against that measurement.

#include "tests/button/ButtonProbe.h"

#include "platform/raster/text/Text.h"

#include <gtest/gtest.h>

using namespace ux;
using Probe = uxButtonsProbe;

namespace {

struct Measured {
    int width;
    int height;
};

struct LayoutTest : ::testing::Test {
    LayoutTest()
    {
        button.resize(100, 30);
        Probe::prepare(button);
    }

    Measured measure(const QString& caption, int maxWidth)
    {
        QString text = caption;
        text.replace(QLatin1String("||"), QLatin1String("\r\n"));
        raster::Rect r{0, 0, maxWidth, 100};
        raster::drawText(*Probe::surface(button), text, r, raster::dt::CalcRect | raster::dt::WordBreak);
        return {r.right, r.bottom};
    }

    void setPicture(int pictureAlign, int size = Size16)
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        button.setPicture(makePicture(image));
        button.setPictureSize(size);
        button.setPictureAlign(pictureAlign);
    }

    uxButtons_H button;
};

TEST_F(LayoutTest, CentredCaptionWithPictureLeftOfIt)
{
    button.setCaption(QStringLiteral("Avanti"));
    setPicture(PictureLeftOfCaption);
    // 100 - 8 - 16 is the width left for the caption: the 100-pixel face, less a 4-pixel margin on
    // each side and the 16-pixel picture beside the caption.
    const Measured m = measure(QStringLiteral("Avanti"), 100 - 8 - 16);
    // The caption, a 4-pixel gap and the picture are centred as one group, and the caption starts
    // after the picture and the gap; for a 40-pixel caption the group is 60 wide, starts at (100 -
    // 60) / 2 = 20, and the caption starts at 20 + 16 + 4 = 40.
    const int dx = (100 - (m.width + 16 + 4)) / 2 + 16 + 4;
    const int dy = (30 - m.height) / 2;
    EXPECT_EQ(Probe::captionRect(button), (RectL{dx, dy, dx + m.width, dy + m.height}));
    // The picture ends 4 pixels before the caption, and 7 = (30 - 16) / 2 centres the 16-pixel
    // picture vertically.
    EXPECT_EQ(Probe::pictureRect(button), (RectL{dx - 4 - 16, 7, dx - 4, 23}));
}

TEST_F(LayoutTest, NoPictureCentresTheCaptionBothWays)
{
    button.setCaption(QStringLiteral("SOS"));
    // With no picture the caption may use the whole face less the two 4-pixel margins, 100 - 8 =
    // 92.
    const Measured m = measure(QStringLiteral("SOS"), 92);
    const int dx = (100 - m.width) / 2;
    EXPECT_EQ(Probe::captionRect(button), (RectL{dx, (30 - m.height) / 2, dx + m.width, (30 - m.height) / 2 + m.height}));
}

TEST_F(LayoutTest, DoublePipeIsALineBreak)
{
    button.resize(100, 60);
    Probe::prepare(button);
    button.setCaption(QStringLiteral("Uno"));
    const int oneLine = Probe::captionRect(button).height();
    button.setCaption(QStringLiteral("Uno||Due"));
    // A caption broken by a double pipe takes two lines, so it is exactly twice as tall as one
    // line in the same font.
    EXPECT_EQ(Probe::captionRect(button).height(), 2 * oneLine);
}

TEST_F(LayoutTest, TopAndBottomPicturesKeepTwoPixelsFromTheCaption)
{
    button.resize(100, 60);
    Probe::prepare(button);
    button.setCaption(QStringLiteral("Top"));
    setPicture(PictureTopCenter);
    EXPECT_EQ(Probe::captionRect(button).top, Probe::pictureRect(button).bottom + 2);
    // A top-centred 16-pixel picture is centred across the 100-pixel width, (100 - 16) / 2 = 42.
    EXPECT_EQ(Probe::pictureRect(button).left, (100 - 16) / 2);

    setPicture(PictureBottomCenter);
    EXPECT_EQ(Probe::pictureRect(button).top, Probe::captionRect(button).bottom + 2);
}

TEST_F(LayoutTest, RightAlignedCaptionBesideRightEdgePicture)
{
    button.setCaption(QStringLiteral("Go"));
    setPicture(PictureRightEdge);
    button.setCaptionAlign(AlignRight);
    // 100 - 16 - 8 is the 4-pixel margin, the 16-pixel picture at the right edge and the 4-pixel
    // gap before it.
    EXPECT_EQ(Probe::captionRect(button).right, 100 - 16 - 8);
    EXPECT_EQ(Probe::pictureRect(button).right, 100 - 4);
}

TEST_F(LayoutTest, FittedPictureIsScaledIntoTheFaceAndCentred)
{
    button.resize(100, 40);
    Probe::prepare(button);
    button.setCaption(QString());
    setPicture(PictureLeftEdge, SizeFit);
    // A 20 x 10 picture into (100 - 12) x (40 - 12): the width limits, 88 x 44 is too tall, so 56 x 28.
    EXPECT_EQ(Probe::pictureRect(button), (RectL{22, 6, 78, 34}));
}

TEST_F(LayoutTest, EmptyCaptionLeavesAnEmptyRectangleAndMovesThePictureToTheEdge)
{
    button.setCaption(QString());
    setPicture(PictureLeftOfCaption);
    // A right edge of 0 shows that the empty caption gets an empty rectangle at the origin, not a
    // centred one.
    EXPECT_EQ(Probe::captionRect(button).right, 0);
    // With no caption to sit beside, a picture left of the caption goes to the left edge, inside
    // the 4-pixel margin.
    EXPECT_EQ(Probe::pictureRect(button).left, 4);
    setPicture(PictureRightOfCaption);
    EXPECT_EQ(Probe::pictureRect(button).right, 100 - 4);
}

TEST_F(LayoutTest, CaptionIsKeptInsideTheFace)
{
    button.resize(40, 12);
    Probe::prepare(button);
    button.setCaption(QStringLiteral("Troppo lungo per stare"));
    const RectL r = Probe::captionRect(button);
    EXPECT_GE(r.top, 4);
    EXPECT_GE(r.left, 4);
    // 36 is the 40-pixel width less the 4-pixel margin: a caption far too long for the face is
    // clipped to the face rather than overflowing it.
    EXPECT_LE(r.right, 36);
    EXPECT_LE(r.bottom, 7);
}

TEST_F(LayoutTest, HorizontalPlaceByAlignmentAndPicture)
{
    // 100 x 30, a 16-pixel picture: the caption's left edge and the picture's left edge by
    // alignment; a caption and a picture beside it are centred as one group with a 4-pixel gap.
    button.setCaption(QStringLiteral("Avanti"));
    // cw is measured with the same width limit the control leaves for a caption beside a 16-pixel
    // picture, so the expected left edges below use the same width the control lays out.
    const int cw = measure(QStringLiteral("Avanti"), 100 - 8 - 16).width;
    struct Case {
        const char* name;
        int captionAlign;
        int pictureAlign;
        int captionLeft;
        int pictureLeft;
    };
    // For a centred caption with the picture at the left edge, the caption is centred in the 84
    // pixels right of the picture, so it starts at 16 + (84 - cw) / 2.
    const Case cases[] = {
        {"left, picture at the left edge", AlignLeft, PictureLeftEdge, 4 + 16 + 4, 4},
        {"centre, picture at the left edge", AlignCenter, PictureLeftEdge, 16 + (100 - 16 - cw) / 2, 4},
        {"centre, picture right of the caption", AlignCenter, PictureRightOfCaption, (100 - (cw + 16 + 4)) / 2,
         (100 - (cw + 16 + 4)) / 2 + cw + 4},
        {"right, picture at the right edge", AlignRight, PictureRightEdge, 100 - 16 - 8 - cw, 100 - 4 - 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPicture(c.pictureAlign);
        button.setCaptionAlign(c.captionAlign);
        EXPECT_EQ(Probe::captionRect(button).left, c.captionLeft);
        EXPECT_EQ(Probe::pictureRect(button).left, c.pictureLeft);
        // In every case the 16-pixel picture is centred vertically in the 30-pixel face, at 7.
        EXPECT_EQ(Probe::pictureRect(button).top, (30 - 16) / 2);
    }
}

TEST_F(LayoutTest, StretchedPictureFillsTheFaceThreePixelsIn)
{
    button.setCaption(QStringLiteral("Go"));
    setPicture(PictureLeftEdge, SizeStretch);
    // A stretched picture ignores its 16-pixel size and fills the face 3 pixels in from each edge:
    // 100 - 3 = 97 and 30 - 3 = 27.
    EXPECT_EQ(Probe::pictureRect(button), (RectL{3, 3, 97, 27}));
    // No space is kept for a stretched picture: the caption is centred alone.
    const int cw = measure(QStringLiteral("Go"), 92).width;
    EXPECT_EQ(Probe::captionRect(button).left, (100 - cw) / 2);
}

}  // namespace
