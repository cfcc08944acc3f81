// A prepared text layout draws exactly the pixels drawText draws, also once it stamps the glyphs
// of a colour it has drawn before instead of painting them: on backgrounds of every colour, in
// each alignment, wrapped, clipped by its rectangle and by the clip region.

#include "RasterTestUtil.h"
#include "platform/raster/TextLayout.h"

#include <gtest/gtest.h>

#include <random>

using namespace raster;

namespace {

Font font(int height, int weight)
{
    LogFont record;
    record.height = height;
    record.weight = weight;
    record.faceName = QStringLiteral("Liberation Sans");
    return Font::create(record);
}

// A surface whose every pixel has its own colour, so that each channel of the blend is tried
// on many values.
Surface noisySurface(int w, int h, unsigned seed)
{
    Surface s(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.bitmap().row(y)[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    s.setBackgroundMode(BackgroundMode::Transparent);
    return s;
}

struct Case {
    const char* name;
    QString text;
    unsigned format;
    Rect rect;
    int height;
    int weight;
    bool clipRegion;
};

}  // namespace

TEST(TextLayout, StampedGlyphsMatchDrawTextOnAnyBackground)
{
    const Case cases[] = {
        {"centred bold", QStringLiteral("HELP"), dt::Center | dt::WordBreak, {0, 12, 89, 29}, -13, 700, false},
        {"left, wrapped", QStringLiteral("Avvia la sessione di assistenza"), dt::WordBreak, {3, 2, 70, 40}, -12, 400, false},
        {"right, two lines", QStringLiteral("Esci\r\ndal programma"), dt::Right | dt::WordBreak, {5, 4, 84, 38}, -11, 700, false},
        {"cut by its rectangle", QStringLiteral("Aggiornamenti"), dt::Center, {20, 15, 60, 24}, -16, 400, false},
        {"no clip", QStringLiteral("Wg"), dt::NoClip | dt::SingleLine | dt::VCenter, {40, 18, 44, 22}, -15, 700, false},
        {"clip region", QStringLiteral("Chiudi"), dt::Center | dt::WordBreak, {0, 10, 89, 31}, -14, 700, true},
    };
    const Rgb colours[] = {kBlack, kWhite, Rgb(231, 150, 0), Rgb(0, 60, 115)};
    const Region clip = Region::fromEllipse(Rect{10, 5, 80, 38});
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout;
        const Font f = font(c.height, c.weight);
        layout.prepare(f, c.text, c.format, c.rect.width());
        for (const Rgb colour : colours) {
            // The first draws in a colour paint, the later ones stamp; each must equal drawText.
            for (int draw = 0; draw < TextLayout::kDrawsBeforeStamp + 2; ++draw) {
                Surface expected = noisySurface(89, 41, ++seed);
                Surface actual = noisySurface(89, 41, seed);
                for (Surface* s : {&expected, &actual}) {
                    s->selectFont(f);
                    s->setTextColour(colour);
                    if (c.clipRegion)
                        s->setClipRegion(clip);
                }
                drawText(expected, c.text, c.rect, c.format);
                layout.draw(actual, c.rect);
                ASSERT_EQ(actual.bitmap().image(), expected.bitmap().image())
                    << "colour " << colour.red() << "," << colour.green() << "," << colour.blue() << " draw " << draw;
            }
        }
        EXPECT_EQ(layout.stampedColours(), 4) << "every colour drawn again is stamped";
    }
}

TEST(TextLayout, UnderlinesAndOpaqueCellsAreStillDrawn)
{
    // What stamps do not cover (prefix underlines, an opaque background) is drawn as drawText does.
    const Font f = font(-13, 400);
    for (const bool opaque : {false, true}) {
        TextLayout layout;
        const QString text = QStringLiteral("&Aiuto");
        const Rect rect{0, 10, 89, 30};
        layout.prepare(f, text, dt::Center, rect.width());
        for (int draw = 0; draw < 3; ++draw) {
            Surface expected = noisySurface(89, 41, 7u + unsigned(draw));
            Surface actual = noisySurface(89, 41, 7u + unsigned(draw));
            for (Surface* s : {&expected, &actual}) {
                s->selectFont(f);
                s->setTextColour(Rgb(10, 20, 200));
                s->setBackgroundColour(Rgb(250, 240, 10));
                s->setBackgroundMode(opaque ? BackgroundMode::Opaque : BackgroundMode::Transparent);
            }
            drawText(expected, text, rect, dt::Center);
            layout.draw(actual, rect);
            ASSERT_EQ(actual.bitmap().image(), expected.bitmap().image()) << "opaque " << opaque << " draw " << draw;
        }
    }
}
