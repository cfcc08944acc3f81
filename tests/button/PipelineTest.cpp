// The redraw pipeline: gradient bands, the pressed move of CustomClick, drawing and delays.

#include "tests/button/ButtonProbe.h"

#include "controls/button/ButtonColors.h"
#include "platform/raster/Painter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace ux;
using Probe = uxButtonsProbe;

namespace {

int redAt(uxButtons_H& button, int x, int y)
{
    return Probe::surface(button)->bitmap().pixel(x, y).red();
}

TEST(GradientTest, BandWidthFollowsTheShareOfTheScreen)
{
    struct Case {
        int width;
        int bandWidth;
    };
    // 1024 / 500 = 2 (below 4): 250 bands of two pixels; 1024 / 200 = 5: 200 bands of one pixel.
    for (const Case c : {Case{500, 2}, Case{200, 1}}) {
        uxButtons_H button;
        button.setScreenPixels(QSize(1024, 768));
        button.resize(c.width, 10);
        Probe::prepare(button);
        Probe::gradientMode(button) = GradientHorizontal;
        const int bands = c.width / c.bandWidth;
        // One red level per band: band i is red i.
        Probe::drawGradient(button, rgb(0, 0, 0), rgb(bands - 1, 0, 0));
        for (int i = 0; i < bands; ++i)
            for (int k = 0; k < c.bandWidth; ++k)
                ASSERT_EQ(redAt(button, i * c.bandWidth + k, 5), i) << "width " << c.width << " x " << i * c.bandWidth + k;

        Probe::gradientMode(button) = GradientHorizontalReverse;  // the other way round
        Probe::drawGradient(button, rgb(0, 0, 0), rgb(bands - 1, 0, 0));
        EXPECT_EQ(redAt(button, 0, 5), bands - 1);
        EXPECT_EQ(redAt(button, c.width - 1, 5), 0);
    }
}

TEST(GradientTest, VerticalReverseRunsFromTheBottom)
{
    uxButtons_H button;
    button.setScreenPixels(QSize(1024, 768));
    button.resize(89, 41);
    button.setBackColor(rgb(0, 0, 0));
    button.setGradientColor(rgb(40, 0, 0));
    button.setGradientMode(GradientVerticalReverse);
    Probe::drawButton(button);
    // Row y holds red 40 - y: the back colour at the bottom, the gradient colour at the top
    // (rows inside the edge rings).
    EXPECT_EQ(Probe::windowPixel(button, 44, 37), rgb(3, 0, 0));
    EXPECT_EQ(Probe::windowPixel(button, 44, 3), rgb(37, 0, 0));
}

TEST(PipelineTest, DelayedButtonDrawsNothingUntilRefreshed)
{
    uxButtons_H button;
    button.resize(60, 20);
    button.DelayDrawing(true);
    const int drawn = button.FaceDrawCount();
    button.setCaption(QStringLiteral("x"));
    button.setBackColor(rgb(255, 0, 0));
    button.setEnabled(false);
    EXPECT_EQ(button.FaceDrawCount(), drawn);
    button.Refresh();
    EXPECT_EQ(button.FaceDrawCount(), drawn + 1);
    EXPECT_EQ(Probe::windowPixel(button, 30, 3), rgb(255, 0, 0));
}

TEST(PipelineTest, CustomClickMovesThePressedWindowAndBack)
{
    QWidget container;
    container.resize(200, 100);
    uxButtons_H button(&container);
    button.setGeometry(10, 20, 89, 41);
    Probe::prepare(button);
    button.setCustomClick(ClickDownRight);

    Probe::stateFlags(button) |= StateButtonDown | StateHoverLook;
    Probe::drawButton(button);
    EXPECT_EQ(button.geometry(), QRect(11, 21, 89, 41));
    EXPECT_TRUE(Probe::stateFlags(button) & StateMovedByClick);
    QCoreApplication::processEvents();  // the queued redraw at the new place
    Probe::drawButton(button);          // still pressed: no second move
    EXPECT_EQ(button.geometry(), QRect(11, 21, 89, 41));

    Probe::stateFlags(button) &= ~(StateButtonDown | StateHoverLook);
    const int drawn = button.FaceDrawCount();
    Probe::drawButton(button);
    EXPECT_EQ(button.geometry(), QRect(10, 20, 89, 41));
    EXPECT_FALSE(Probe::stateFlags(button) & StateMovedByClick);
    EXPECT_EQ(button.FaceDrawCount(), drawn + 1);  // the released face is drawn in the same pass
}

TEST(PipelineTest, NormalClickAndCheckModeNeverMove)
{
    QWidget container;
    uxButtons_H button(&container);
    button.setGeometry(10, 20, 89, 41);
    Probe::stateFlags(button) |= StateButtonDown | StateHoverLook;
    Probe::drawButton(button);
    EXPECT_EQ(button.pos(), QPoint(10, 20));
    button.setCustomClick(ClickUp);
    button.setMode(ModeCheck);
    Probe::drawButton(button);
    EXPECT_EQ(button.pos(), QPoint(10, 20));
}

TEST(PipelineTest, ResizeMakesANewSurfaceOfTheNewSize)
{
    uxButtons_H button;
    button.resize(50, 20);
    Probe::drawButton(button);
    ASSERT_EQ(button.WindowImage().size(), QSize(50, 20));
    button.resize(70, 30);
    button.show();  // the resize notification arrives once the control is shown
    QCoreApplication::processEvents();
    EXPECT_EQ(button.WindowImage().size(), QSize(70, 30));
}

TEST(PipelineTest, DisablingTheParentRedrawsTheFaceOnce)
{
    QWidget container;
    uxButtons_H button(&container);
    button.resize(89, 41);
    button.setButtonStyle(StyleHighlightFrame);
    button.setBackColor(rgb(0, 131, 63));
    Probe::drawButton(button);
    ASSERT_EQ(Probe::windowPixel(button, 88, 20), rgb(255, 255, 255));  // raised outer right
    int drawn = button.FaceDrawCount();
    container.setEnabled(false);
    EXPECT_EQ(button.FaceDrawCount(), drawn + 1);
    EXPECT_EQ(Probe::windowPixel(button, 88, 20), ShiftColor(0x808080, -26));  // the disabled dark frame

    drawn = button.FaceDrawCount();
    container.setEnabled(true);
    button.setEnabled(false);  // through the property: drawn by the property alone
    EXPECT_EQ(button.FaceDrawCount(), drawn + 2);
}

}  // namespace

TEST(PipelineTest, PaintShowsTheFaceItDrawsInsideTheShapeOnly)
{
    // Plain, corner-trimmed, and an outlined oval whose outline is drawn on the window alone.
    struct Case {
        const char* name;
        int style;
        int shape;
        bool hovering;
    };
    const Case cases[] = {
        {"flat rectangle", StyleFlat, ShapeRectangle, false},
        {"rounded corners", StyleRoundedBlue, ShapeRectangle, false},
        {"outlined oval, hovered", StyleClassic, ShapeOvalOutlined, true},
    };
    const QRgb sentinel = qRgb(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uxButtons_H button;
        button.resize(89, 41);
        button.setButtonStyle(c.style);
        button.setButtonShape(c.shape);
        button.setCaption(QStringLiteral("HELP"));
        Probe::isHovering(button) = c.hovering;
        const QRegion shape = button.mask().isEmpty() ? QRegion(button.rect()) : button.mask();
        // Twice: the second paint draws the caption the faster way, with the same pixels.
        for (int paint = 0; paint < 2; ++paint) {
            QImage shown(89, 41, QImage::Format_ARGB32_Premultiplied);
            shown.fill(sentinel);
            const int drawn = button.FaceDrawCount();
            button.render(&shown);  // hidden: the paint draws the face itself
            if (paint > 0) {  // (the first render also delivers the pending resize, which draws)
                EXPECT_EQ(button.FaceDrawCount(), drawn + 1);
            }
            const QImage& face = button.WindowImage();
            int differing = 0;
            for (int y = 0; y < 41; ++y)
                for (int x = 0; x < 89; ++x) {
                    const QRgb expected = shape.contains(QPoint(x, y)) ? face.pixel(x, y) | 0xFF000000u : sentinel;
                    differing += shown.pixel(x, y) != expected;
                }
            EXPECT_EQ(differing, 0) << "paint " << paint;
        }
    }
}

TEST(PipelineTest, PaintPutsTheFaceAtTheOffsetWithinEveryClip)
{
    // A shaped face shown into a larger image: at its origin (the paint copies the face without
    // opening a painter), at an offset, through a region given to render(), and through a
    // painter with a shift and a clip of its own. Each gives exactly what the painter gives when
    // it draws the face (asked for here by a painter in Source mode, which for an opaque face is
    // the same drawing).
    uxButtons_H button;
    button.resize(89, 41);
    button.setButtonStyle(StyleRoundedBlue);
    button.setCaption(QStringLiteral("HELP"));
    QImage first(89, 41, QImage::Format_ARGB32_Premultiplied);
    button.render(&first);  // delivers the pending resize
    const QImage face = button.WindowImage().copy();
    ASSERT_FALSE(button.mask().isEmpty());
    const QRegion part(QRect(10, 0, 50, 30));
    const QRegion painterClip(QRect(20, 8, 100, 100));
    struct Case {
        const char* name;
        QPoint at;
        QRegion region;
        bool throughPainter;
    };
    const Case cases[] = {{"at the origin", {0, 0}, {}, false},
                          {"at an offset", {7, 5}, {}, false},
                          {"through a region", {7, 5}, part, false},
                          {"through a region at the origin", {0, 0}, part, false},
                          {"through a painter", {7, 5}, {}, true}};
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QImage shown[2];
            for (int painted = 0; painted < 2; ++painted) {
                const bool copied = painted == 0;
                shown[painted] = QImage(110, 60, format);
                shown[painted].fill(qRgb(1, 2, 3));
                if (copied && !c.throughPainter) {
                    button.render(&shown[painted], c.at, c.region, QWidget::DrawChildren);
                    continue;
                }
                QPainter painter(&shown[painted]);
                if (!copied)
                    painter.setCompositionMode(QPainter::CompositionMode_Source);
                if (c.throughPainter) {
                    painter.translate(3, 2);
                    painter.setClipRegion(painterClip);
                }
                button.render(&painter, c.at, c.region, QWidget::DrawChildren);
            }
            EXPECT_EQ(shown[0], shown[1]);
            // And the face is there: its middle, inside every clip (a region's corner is put at
            // the offset).
            const QPoint origin = c.throughPainter ? c.at + QPoint(3, 2)
                                                   : c.at - (c.region.isEmpty() ? QPoint() : c.region.boundingRect().topLeft());
            const QPoint middle = origin + QPoint(44, 20);
            EXPECT_EQ(shown[0].pixel(middle) | 0xFF000000u, face.pixel(44, 20) | 0xFF000000u);
        }
    }
}

TEST(PipelineTest, TheWindowsPaintPutsTheFaceWithinItsShapeAtItsPlace)
{
    // A shaped button inside a window: the window's paint puts the face into the window's image
    // at the button's place, and the corners its shape trims keep the window's own colour.
    QWidget window;
    window.resize(120, 70);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    uxButtons_H button(&window);
    button.setFocusPolicy(Qt::NoFocus);
    button.setGeometry(13, 9, 89, 41);
    button.setButtonStyle(StyleRoundedBlue);
    button.setCaption(QStringLiteral("HELP"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QRegion shape = button.mask();
    ASSERT_FALSE(shape.isEmpty());
    const QImage face = button.WindowImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), 13 + 89);
    int differing = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 89; ++x) {
            const QRgb expected = shape.contains(QPoint(x, y)) ? face.pixel(x, y) : qRgb(10, 200, 30);
            differing += shown.pixel(13 + x, 9 + y) != expected;
        }
    EXPECT_EQ(differing, 0);
}

TEST(PipelineTest, AnExposedButtonIsDrawnAndShownInOnePaint)
{
    uxButtons_H button;
    button.resize(89, 41);
    button.setCaption(QStringLiteral("HELP"));
    button.show();
    QCoreApplication::processEvents();
    int paints = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            *count += e->type() == QEvent::Paint;
            return false;
        }
    } counter(&paints);
    button.installEventFilter(&counter);
    const int drawn = button.FaceDrawCount();
    button.repaint();  // the platform's own paint, as an exposed window gets
    QCoreApplication::processEvents();
    EXPECT_EQ(button.FaceDrawCount(), drawn + 1);
    EXPECT_EQ(paints, 1) << "the face drawn by the paint needs no second paint";
    button.Refresh();  // a redraw of ours is shown by the paint it asks for, which draws nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(button.FaceDrawCount(), drawn + 2);
    EXPECT_EQ(paints, 2);
}

TEST(PipelineTest, APartialRepaintAfterALookChangeShowsNoTornFace)
{
    // A sibling covers the left half of a shown button. During an open batch the look changes
    // without a redraw; hiding the sibling repaints only that half. Afterwards the window must
    // show, everywhere on the button, what a fresh button with the new look shows.
    auto setUp = [](uxButtons_H& b, RgbValue back) {
        b.setFocusPolicy(Qt::NoFocus);  // no focus look on either
        b.setGeometry(10, 10, 89, 41);
        b.setButtonStyle(StyleHighlightFrame);
        b.setBackColor(back);
        b.setForeColor(rgb(255, 255, 255));
        b.setCaption(QStringLiteral("HELP"));
    };
    QWidget window;
    window.resize(120, 70);
    uxButtons_H button(&window);
    setUp(button, rgb(0, 131, 63));
    QWidget sibling(&window);
    sibling.setGeometry(0, 0, 10 + 44, 70);
    sibling.setAutoFillBackground(true);
    sibling.raise();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    button.DelayDrawing(true);
    button.setBackColor(rgb(40, 60, 200));
    sibling.hide();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    QWidget freshWindow;
    uxButtons_H fresh(&freshWindow);
    setUp(fresh, rgb(40, 60, 200));
    const QImage expected = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), 10 + 89);
    // Pixels the window's shape trims show the window behind the button.
    const QRegion shape = button.mask().isEmpty() ? QRegion(button.rect()) : button.mask();
    int differing = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 89; ++x)
            differing += shape.contains(QPoint(x, y)) && shown.pixel(10 + x, 10 + y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(PipelineTest, ChangingCaptionsAndColoursDrawAsAFreshButtonDoes)
{
    // More captions than the shared layout cache keeps, and a new caption colour on every
    // redraw: the cache stays within its bound, and the face drawn last is the one a fresh
    // button with the same caption and colour draws.
    auto setUp = [](uxButtons_H& b) {
        b.resize(89, 41);
        b.setButtonStyle(StyleHighlightFrame);
        b.setBackColor(rgb(0, 131, 63));
    };
    uxButtons_H button;
    setUp(button);
    const int captions = int(raster::TextLayout::kCachedLayouts) + 20;
    for (int i = 0; i < captions; ++i) {
        button.setCaption(QStringLiteral("%1 %").arg(i));
        button.setForeColor(rgb(i % 256, 255 - i % 256, (7 * i) % 256));
        ASSERT_LE(raster::TextLayout::cachedLayouts(), raster::TextLayout::kCachedLayouts);
    }
    button.setCaption(QStringLiteral("3 %"));  // laid out again after the cache was emptied
    uxButtons_H fresh;
    setUp(fresh);
    fresh.setCaption(QStringLiteral("3 %"));
    const int last = captions - 1;
    fresh.setForeColor(rgb(last % 256, 255 - last % 256, (7 * last) % 256));
    EXPECT_EQ(button.WindowImage(), fresh.WindowImage());
}
