// A prepared text layout draws exactly the pixels drawText draws, also when it draws the glyphs
// from their learnt masks instead of painting them: on backgrounds of every colour, in each
// alignment, wrapped, clipped by its rectangle and by the clip region, in any script. The
// caches of layouts and glyph masks stay within their bounds.

#include "RasterTestUtil.h"
#include "platform/raster/text/LineShaper.h"
#include "platform/raster/text/TextLayout.h"

#include <QRawFont>

#include <gtest/gtest.h>

#include <functional>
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

// Lays text out centred in a button's caption band and draws it over a noisy background, beside
// drawText on the same background: the pixels must be the same. True when the layout stamped
// its glyphs rather than leaving the line to the painter.
bool drawsAsDrawText(const Font& f, const QString& text, Rgb colour, unsigned seed)
{
    const Rect rect{0, 12, 89, 29};
    TextLayout layout;
    layout.prepare(f, text, dt::Center, rect.width());
    Surface expected = noisySurface(89, 41, seed), actual = noisySurface(89, 41, seed);
    for (Surface* s : {&expected, &actual}) {
        s->selectFont(f);
        s->setTextColour(colour);
    }
    drawText(expected, text, rect, dt::Center);
    layout.draw(actual, rect);
    EXPECT_EQ(actual.bitmap().image(), expected.bitmap().image()) << text.toStdString();
    return layout.stamped();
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
        {"counter", QStringLiteral("17 %"), dt::Center | dt::WordBreak, {0, 12, 89, 29}, -13, 700, false},
        {"overlapping glyphs", QStringLiteral("ffj/7\\Tyj"), dt::Left, {2, 8, 87, 33}, -17, 400, false},
        {"other scripts", QString::fromUtf8("Ciao \u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD \u4F60\u597D \xF0\x9F\x98\x80"),
         dt::Center | dt::WordBreak, {0, 4, 89, 40}, -12, 400, false},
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
            // The first draw learns what glyphs it has not met, the next only draws; both must
            // equal drawText.
            for (int draw = 0; draw < 2; ++draw) {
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
        if (QString(c.name) != QLatin1String("other scripts")) {  // colour emoji stay with the painter
            EXPECT_TRUE(layout.stamped()) << "drawn from glyph masks";
        }
    }
}

TEST(TextLayout, WrapsAndDrawsAsDrawTextAtEveryWidth)
{
    // A text is shaped once per hard line and its lines cut from that shaping: at every wrapping
    // width the lines, their widths and their pixels must be drawText's, in a face without
    // ligatures and one with them, and where a hard line falls back to shaping line by line
    // (other scripts, tabs, combining marks).
    const QString texts[] = {
        QStringLiteral("Assistenza remota Connessione 517"),
        QStringLiteral("  file fine office  ffi   Aiuto SOS  "),
        QStringLiteral("Wave AV To, Ty. \"x\" 100 %\r\nCaf\u00e9 na\u00efve \u0391\u03b8\u03ae\u03bd\u03b1 \u041c\u043e\u0441\u043a\u0432\u0430"),
        QStringLiteral("&Scarica il file di aggiornamento"),
        QString::fromUtf8("Ciao \u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD \u4F60\u597D fine"),
        QStringLiteral("a\tb c\u0301d e\u00ADf gh"),
    };
    for (const char* face : {"Liberation Sans", "DejaVu Sans"}) {
        LogFont record;
        record.height = -13;
        record.weight = 700;
        record.faceName = QString::fromLatin1(face);
        const Font f = Font::create(record);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + " in " + face);
            for (int width = 1; width <= 130; width += 3) {
                TextLayout::clearCache();
                TextLayout layout;
                layout.prepare(f, text, dt::Center | dt::WordBreak, width);
                Surface expected = noisySurface(140, 100, unsigned(width)), actual = noisySurface(140, 100, unsigned(width));
                for (Surface* s : {&expected, &actual}) {
                    s->selectFont(f);
                    s->setTextColour(Rgb(20, 40, 160));
                }
                Rect measured{0, 0, width, 100};
                drawText(expected, text, measured, dt::Center | dt::WordBreak | dt::CalcRect);
                ASSERT_EQ(layout.extent(), (Size{measured.width(), measured.height()})) << "width " << width;
                const Rect rect{2, 1, 2 + width, 99};
                drawText(expected, text, rect, dt::Center | dt::WordBreak);
                layout.draw(actual, rect);
                ASSERT_EQ(actual.bitmap().image(), expected.bitmap().image()) << "width " << width;
            }
        }
    }
}

TEST(TextLayout, OnlyTextThatShapesRunByRunIsCutFromOneShaping)
{
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("Avvia la sessione, 17 % \u20AC \u2014 \u00C0\u00E9\u00FF"), true},
        {QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1 \u041c\u043e\u0441\u043a\u0432\u0430"), true},
        {QStringLiteral("\u0645\u0631\u062D\u0628\u0627"), false},  // right to left, joined
        {QStringLiteral("\u4F60\u597D"), false},
        {QStringLiteral("a\tb"), false},       // a tab's width depends on where it stands
        {QStringLiteral("c\u0301"), false},    // a combining mark
        {QStringLiteral("e\u00ADf"), false},   // a soft hyphen
        {QStringLiteral("x\u200Dy"), false},   // a joiner
        {QString::fromUtf8("\xF0\x9F\x98\x80"), false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(detail::shapesRunByRun(text), expected) << text.toStdString();
}

TEST(TextLayout, FacesWithNothingToShapeTakeGlyphsFromTheCharacterMap)
{
    // Liberation Sans asks the shaper for nothing but kerning, which our fonts turn off; DejaVu
    // Sans has ligatures; spacing, case changes and kerning are the shaper's work too. (That
    // the glyphs so taken are drawText's is shown by the wrapping test above.)
    const auto qfont = [](const char* face, int weight, const std::function<void(QFont&)>& change) {
        QFont f(QString::fromLatin1(face));
        f.setPixelSize(13);
        f.setWeight(QFont::Weight(weight));
        f.setKerning(false);
        if (change)
            change(f);
        return f;
    };
    const struct {
        const char* name;
        QFont font;
        bool direct;
    } cases[] = {
        {"Liberation Sans", qfont("Liberation Sans", 400, {}), true},
        {"Liberation Sans bold", qfont("Liberation Sans", 700, {}), true},
        {"DejaVu Sans", qfont("DejaVu Sans", 400, {}), false},
        {"kerning", qfont("Liberation Sans", 400, [](QFont& f) { f.setKerning(true); }), false},
        {"letter spacing", qfont("Liberation Sans", 400, [](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 1); }), false},
        {"word spacing", qfont("Liberation Sans", 400, [](QFont& f) { f.setWordSpacing(2); }), false},
        {"small capitals", qfont("Liberation Sans", 400, [](QFont& f) { f.setCapitalization(QFont::SmallCaps); }), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::shapesDirectly(c.font), c.direct) << c.name;

    // The decisions kept stay within their bound.
    for (int size = 6; size < 6 + int(detail::kDecidedFonts) + 10; ++size) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(size);
        f.setKerning(false);
        EXPECT_TRUE(detail::shapesDirectly(f)) << size;
        ASSERT_LE(detail::decidedFonts(), detail::kDecidedFonts);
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

TEST(TextLayout, StampingOffDrawsTheSamePixelsByThePainter)
{
    const Font f = font(-13, 700);
    const Rect rect{0, 12, 89, 29};
    Surface on = noisySurface(89, 41, 3), off = noisySurface(89, 41, 3);
    for (Surface* s : {&on, &off}) {
        s->selectFont(f);
        s->setTextColour(Rgb(200, 30, 90));
    }
    TextLayout a, b;
    a.prepare(f, QStringLiteral("SOS 42"), dt::Center, rect.width());
    a.draw(on, rect);
    TextLayout::setStamping(false);
    b.prepare(f, QStringLiteral("SOS 42"), dt::Center | dt::WordBreak, rect.width());
    b.draw(off, rect);
    TextLayout::setStamping(true);
    EXPECT_TRUE(a.stamped());
    EXPECT_FALSE(b.stamped());
    EXPECT_EQ(on.bitmap().image(), off.bitmap().image());
}

TEST(TextLayout, WideAndNarrowBlendsAgree)
{
    // The glyph blend runs eight pixels at a time where the processor has AVX2 and four at a
    // time otherwise; the drawText comparisons above try only the one this processor takes.
    // Both give the same pixels for every row length and mix of empty, partial and full
    // coverage, and neither writes past the row.
    std::mt19937 random(7);
    const std::uint32_t colours[] = {0xFF000000u, 0xFFFFFFFFu, 0xFFE79600u, 0xFF003C73u};
    for (int n = 0; n <= 21; ++n)
        for (const std::uint32_t colour : colours) {
            std::vector<std::uint8_t> coverage(std::size_t(n) + 8);
            for (std::uint8_t& c : coverage) {
                const unsigned pick = random() % 4;
                c = pick == 0 ? 0 : pick == 1 ? 255 : std::uint8_t(random());
            }
            std::vector<std::uint32_t> narrow(std::size_t(n) + 8);
            for (std::uint32_t& p : narrow)
                p = 0xFF000000u | (random() & 0xFFFFFFu);
            std::vector<std::uint32_t> wide = narrow;
            const std::vector<std::uint32_t> before = narrow;
            ASSERT_TRUE(detail::blendCoverage(narrow.data(), coverage.data(), n, colour, false));
            for (int i = n; i < n + 8; ++i)
                ASSERT_EQ(narrow[std::size_t(i)], before[std::size_t(i)]) << "narrow wrote past " << n;
            if (!detail::blendCoverage(wide.data(), coverage.data(), n, colour, true))
                GTEST_SKIP() << "no wide blend on this processor";
            ASSERT_EQ(wide, narrow) << "row of " << n;
        }
}

TEST(TextLayout, LayoutCacheStaysWithinItsBound)
{
    // More distinct texts than the cache holds, twice over: it never holds more than its bound,
    // a text laid out again gives the same lines, and a text beyond the cached length is laid
    // out without entering the cache.
    TextLayout::clearCache();
    const Font f = font(-12, 400);
    const std::size_t texts = TextLayout::kCachedLayouts + 40;
    Surface measuring(1, 1);
    measuring.selectFont(f);
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < texts; ++i) {
            const QString text = QStringLiteral("voce %1 di menu").arg(i);
            TextLayout layout;
            layout.prepare(f, text, dt::WordBreak, 40);
            ASSERT_LE(TextLayout::cachedLayouts(), TextLayout::kCachedLayouts);
            Rect measured{0, 0, 40, 100};
            drawText(measuring, text, measured, dt::WordBreak | dt::CalcRect);
            ASSERT_EQ(layout.extent(), (Size{measured.width(), measured.height()})) << i;
        }
    EXPECT_GT(TextLayout::cachedLayouts(), 0u);
    const std::size_t before = TextLayout::cachedLayouts();
    TextLayout longText;
    longText.prepare(f, QString(TextLayout::kMaxCachedLength + 1, QLatin1Char('x')), dt::Left, 100);
    EXPECT_EQ(TextLayout::cachedLayouts(), before);
    EXPECT_GT(longText.extent().width, 100);
}

TEST(TextLayout, LayoutCacheKeepsTextsInUse)
{
    // Texts that keep coming back are never laid out again while they fit the bound: a cycle of
    // exactly the bound's number of texts (a counter, shown by two buttons in different fonts,
    // needs two hundred), and a status that comes back every so often among a flood of texts
    // drawn once. A text not used for a whole bound's worth of others is laid out anew.
    TextLayout::clearCache();
    const Font f = font(-12, 400);
    const auto prepare = [&](const QString& text) {
        TextLayout layout;
        layout.prepare(f, text, dt::WordBreak | dt::Center, 80);
    };
    std::size_t made = TextLayout::layoutsMade();
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < TextLayout::kCachedLayouts; ++i)
            prepare(QStringLiteral("%1 %").arg(i));
    EXPECT_EQ(TextLayout::layoutsMade(), made + TextLayout::kCachedLayouts);
    EXPECT_EQ(TextLayout::cachedLayouts(), TextLayout::kCachedLayouts);

    prepare(QStringLiteral("Connessione in corso"));
    for (std::size_t i = 0; i < 4 * TextLayout::kCachedLayouts; ++i) {
        made = TextLayout::layoutsMade();
        prepare(QStringLiteral("passo %1").arg(i));
        ASSERT_EQ(TextLayout::layoutsMade(), made + 1) << "a new text is laid out";
        if (i % (TextLayout::kCachedLayouts - 2) == 0) {
            prepare(QStringLiteral("Connessione in corso"));
            ASSERT_EQ(TextLayout::layoutsMade(), made + 1) << "the status was laid out again after " << i;
        }
        ASSERT_LE(TextLayout::cachedLayouts(), TextLayout::kCachedLayouts);
    }
    made = TextLayout::layoutsMade();
    prepare(QStringLiteral("passo 0"));
    EXPECT_EQ(TextLayout::layoutsMade(), made + 1);
}

TEST(TextLayout, GlyphMaskCacheStaysWithinItsBound)
{
    // Every glyph of a large font at four places within a pixel: far more masks than the cache
    // keeps. It never passes its bound, and a text drawn after it has been emptied is learnt
    // again and still drawn exactly.
    auto& cache = detail::GlyphMaskCache::instance();
    cache.clear();
    QFont qfont(QStringLiteral("DejaVu Sans"));
    qfont.setPixelSize(12);
    const QRawFont raw = QRawFont::fromFont(qfont);
    ASSERT_TRUE(raw.isValid());
    const int glyphs = 3000;  // the face has some 6,000
    ASSERT_GT(glyphs * 4, int(detail::GlyphMaskCache::kMaxMasks));
    std::vector<detail::PlacedGlyph> placed;
    std::size_t largest = 0;
    for (int sub = 0; sub < 4; ++sub)
        for (int g = 1; g < glyphs; g += 64) {
            QGlyphRun run;
            run.setRawFont(raw);
            QList<quint32> indexes;
            QList<QPointF> positions;
            for (int k = g; k < std::min(g + 64, glyphs); ++k) {
                indexes.push_back(quint32(k));
                positions.push_back(QPointF(20.0 * (k - g) + sub * 16 / 64.0, 0));
            }
            run.setGlyphIndexes(indexes);
            run.setPositions(positions);
            placed.clear();
            cache.place({run}, placed);
            ASSERT_LE(cache.size(), detail::GlyphMaskCache::kMaxMasks);
            ASSERT_LE(cache.bytes(), detail::GlyphMaskCache::kMaxBytes);
            largest = std::max(largest, cache.size());
        }
    EXPECT_GT(largest, detail::GlyphMaskCache::kMaxMasks / 2);

    drawsAsDrawText(font(-13, 700), QStringLiteral("Altro"), Rgb(0, 60, 115), 11);
}

TEST(TextLayout, GlyphMaskCacheKeepsABoundedListOfFaces)
{
    // Lines in more faces than the cache keeps: it never keeps more, and a line placed after
    // it has been emptied for a new face is still drawn exactly.
    auto& cache = detail::GlyphMaskCache::instance();
    cache.clear();
    std::vector<detail::PlacedGlyph> placed;
    int faces = 0;
    for (const char* face : {"Liberation Sans", "DejaVu Sans"})
        for (int size = 8; size < 8 + 40; ++size, ++faces) {
            QFont qfont(QString::fromLatin1(face));
            qfont.setPixelSize(size);
            const QRawFont raw = QRawFont::fromFont(qfont);
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(raw.glyphIndexesForString(QStringLiteral("Ok")));
            run.setPositions({QPointF(0, 0), QPointF(size, 0)});
            placed.clear();
            ASSERT_TRUE(cache.place({run}, placed));
            ASSERT_LE(cache.fonts(), detail::GlyphMaskCache::kMaxFonts);
        }
    ASSERT_GT(faces, int(detail::GlyphMaskCache::kMaxFonts));

    TextLayout::clearCache();
    EXPECT_TRUE(drawsAsDrawText(font(-15, 400), QStringLiteral("Chiudi"), Rgb(120, 0, 60), 21));
}
