// Raster operations, colour <-> monochrome conversion, stretching, and the transparent-picture
// recipe the button builds from them, pixel by pixel.

#include "RasterTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using namespace raster;
using rastertest::picture;
using rastertest::rows;
using rastertest::sentinelSurface;

namespace {
const Rgb kRed(255, 0, 0);
const Rgb kGreen(0, 255, 0);
const Rgb kGrey(0x80, 0x80, 0x80);
const Rgb kKey(255, 0, 255);
}  // namespace

TEST(Rop, NamedCodesMeanWhatTheirNamesSay)
{
    using U = std::uint32_t;
    struct Case {
        const char* name;
        U code;
        std::function<U(U, U, U)> f;
    };
    const Case cases[] = {
        {"Blackness", rop::Blackness, [](U, U, U) { return 0u; }},
        {"NotSrcErase", rop::NotSrcErase, [](U, U s, U d) { return ~(s | d); }},
        {"DstAndNotSrc", rop::DstAndNotSrc, [](U, U s, U d) { return d & ~s; }},
        {"NotSrcCopy", rop::NotSrcCopy, [](U, U s, U) { return ~s; }},
        {"SrcErase", rop::SrcErase, [](U, U s, U d) { return s & ~d; }},
        {"DstInvert", rop::DstInvert, [](U, U, U d) { return ~d; }},
        {"PatInvert", rop::PatInvert, [](U p, U, U d) { return p ^ d; }},
        {"SrcInvert", rop::SrcInvert, [](U, U s, U d) { return s ^ d; }},
        {"SrcAnd", rop::SrcAnd, [](U, U s, U d) { return s & d; }},
        {"SrcSelectPat", rop::SrcSelectPat, [](U p, U s, U d) { return (s & d) | (~s & p); }},
        {"MergePaint", rop::MergePaint, [](U, U s, U d) { return ~s | d; }},
        {"MergeCopy", rop::MergeCopy, [](U p, U s, U) { return p & s; }},
        {"SrcCopy", rop::SrcCopy, [](U, U s, U) { return s; }},
        {"SrcPaint", rop::SrcPaint, [](U, U s, U d) { return s | d; }},
        {"PatCopy", rop::PatCopy, [](U p, U, U) { return p; }},
        {"PatPaint", rop::PatPaint, [](U p, U s, U d) { return p | ~s | d; }},
        {"Whiteness", rop::Whiteness, [](U, U, U) { return ~0u; }},
    };
    const U p = 0xF0F0A5C3, s = 0xCCCC3C96, d = 0xAAAA0FF1;
    for (const Case& c : cases)
        EXPECT_EQ(rop::evaluate(c.code, p, s, d), c.f(p, s, d)) << c.name;
    EXPECT_FALSE(rop::usesSource(rop::PatCopy));
    EXPECT_FALSE(rop::usesPattern(rop::SrcCopy));
    EXPECT_TRUE(rop::usesSource(rop::SrcSelectPat));
    EXPECT_TRUE(rop::usesPattern(rop::SrcSelectPat));
}

// Every one of the 256 operations through bitBlt (fast paths included) against the evaluator.
TEST(Rop, BitBltAgreesWithTheEvaluatorForAllCodes)
{
    const Rgb srcColours[] = {Rgb(0x12, 0x34, 0x56), kWhite, kBlack, Rgb(0xF0, 0x0F, 0x99)};
    const Rgb dstColours[] = {Rgb(0xA5, 0x5A, 0x3C), kBlack, kWhite, Rgb(0x01, 0x80, 0xFE)};
    Surface src(4, 1);
    for (int x = 0; x < 4; ++x)
        src.bitmap().setPixel(x, 0, srcColours[x]);
    const Rgb brush(0x66, 0xC3, 0x18);
    for (std::uint32_t index = 0; index < 256; ++index) {
        const std::uint32_t code = index << 16;
        Surface dst(4, 1);
        for (int x = 0; x < 4; ++x)
            dst.bitmap().setPixel(x, 0, dstColours[x]);
        dst.selectBrush(Brush::solid(brush));
        bitBlt(dst, 0, 0, 4, 1, &src, 0, 0, code);
        for (int x = 0; x < 4; ++x) {
            const Rgb expected =
                Rgb::fromPixel(rop::evaluate(code, brush.pixel(), srcColours[x].pixel(), dstColours[x].pixel()));
            ASSERT_EQ(dst.bitmap().pixel(x, 0), expected) << "code 0x" << std::hex << index << " pixel " << x;
        }
    }
}

TEST(Blit, ColourToMonochromeByTheSourceBackground)
{
    Surface colour(4, 1);
    const Rgb px[] = {kKey, kRed, kKey, kWhite};
    for (int x = 0; x < 4; ++x)
        colour.bitmap().setPixel(x, 0, px[x]);
    colour.setBackgroundColour(kKey);
    Surface mask(4, 1, BitmapFormat::Monochrome);
    bitBlt(mask, 0, 0, 4, 1, &colour, 0, 0, rop::SrcCopy);
    EXPECT_EQ(picture(mask, {{kWhite, '1'}, {kBlack, '0'}}), rows({"1010"}))
        << "pixels equal to the source's background colour become 1, all others 0";
}

TEST(Blit, MonochromeToColourByTheDestinationColours)
{
    Surface mask(3, 1, BitmapFormat::Monochrome);
    mask.bitmap().setPixel(1, 0, kWhite);
    Surface colour = sentinelSurface(3, 1);
    colour.setTextColour(kRed);
    colour.setBackgroundColour(kGreen);
    bitBlt(colour, 0, 0, 3, 1, &mask, 0, 0, rop::SrcCopy);
    EXPECT_EQ(picture(colour, {{kRed, 'R'}, {kGreen, 'G'}}), rows({"RGR"})) << "0 takes the text colour, 1 the background";
}

// The transparent picture recipe: a mask from the key colour, the key blacked out of the colour
// copy with D AND NOT S, then the mask ANDed and the colour copy ORed onto the background.
TEST(Blit, TransparentPictureThroughMasks)
{
    const Rgb face(0x40, 0x60, 0x80);
    Surface picture0(4, 2);
    const Rgb px[2][4] = {{kKey, kRed, kGreen, kKey}, {kRed, kKey, kKey, kGreen}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture0.bitmap().setPixel(x, y, px[y][x]);

    Surface work(4, 2);
    work.bitmap().fill(face);
    Surface mask(4, 2, BitmapFormat::Monochrome);
    Surface colour(4, 2);
    bitBlt(colour, 0, 0, 4, 2, &picture0, 0, 0, rop::SrcCopy);
    colour.setBackgroundColour(kKey);
    colour.setTextColour(kWhite);
    bitBlt(mask, 0, 0, 4, 2, &colour, 0, 0, rop::SrcCopy);
    colour.setTextColour(kBlack);
    colour.setBackgroundColour(kWhite);
    bitBlt(colour, 0, 0, 4, 2, &mask, 0, 0, rop::DstAndNotSrc);
    stretchBlt(work, 0, 0, 4, 2, &mask, 0, 0, 4, 2, rop::SrcAnd);
    stretchBlt(work, 0, 0, 4, 2, &colour, 0, 0, 4, 2, rop::SrcPaint);

    EXPECT_EQ(picture(work, {{face, 'f'}, {kRed, 'R'}, {kGreen, 'G'}}), rows({"fRGf", "RffG"}));
}

TEST(Blit, SrcSelectPatGreysDarkPartsAndKeepsWhiteOnes)
{
    const Rgb face(0x33, 0x99, 0xCC);
    Surface target(3, 1);
    target.bitmap().setPixel(0, 0, kWhite);
    target.bitmap().setPixel(1, 0, kBlack);
    target.bitmap().setPixel(2, 0, Rgb(0xF0, 0x0F, 0x80));
    Surface surface(3, 1);
    surface.bitmap().fill(face);
    surface.selectBrush(Brush::solid(kGrey));
    bitBlt(surface, 0, 0, 3, 1, &target, 0, 0, rop::SrcSelectPat);
    EXPECT_EQ(surface.bitmap().pixel(0, 0), face);
    EXPECT_EQ(surface.bitmap().pixel(1, 0), kGrey);
    // Bit by bit: face where the source bit is 1, grey where it is 0.
    EXPECT_EQ(surface.bitmap().pixel(2, 0), Rgb((0xF0 & 0x33) | (0x0F & 0x80), (0x0F & 0x99) | (0xF0 & 0x80), (0x80 & 0xCC) | (0x7F & 0x80)));
}

TEST(Blit, ClippedOffsetAndOutsideTheSource)
{
    Surface src(2, 2);
    src.bitmap().fill(kRed);
    Surface dst = sentinelSurface(5, 3);
    dst.setClipRegion(Region::fromRect(0, 0, 3, 3));
    // The source is only 2 x 2: the third column reads outside it, which counts as black.
    bitBlt(dst, 1, 1, 3, 2, &src, 0, 0, rop::SrcCopy);
    EXPECT_EQ(picture(dst, {{kRed, 'R'}, {kBlack, '#'}}), rows({".....", ".RR..", ".RR.."}));
    bitBlt(dst, 0, 0, 0, 3, &src, 0, 0, rop::SrcCopy);  // no width: nothing
    bitBlt(dst, 0, 0, 3, 3, nullptr, 0, 0, rop::SrcCopy);  // no source: nothing
    EXPECT_EQ(picture(dst, {{kRed, 'R'}}), rows({".....", ".RR..", ".RR.."}));

    Surface wide = sentinelSurface(4, 1);
    bitBlt(wide, 0, 0, 4, 1, &src, 0, 0, rop::SrcCopy);
    EXPECT_EQ(picture(wide, {{kRed, 'R'}, {kBlack, '#'}}), rows({"RR##"}));
}

TEST(Blit, OverlappingCopyWithinOneSurface)
{
    Surface s(5, 1);
    const Rgb px[] = {kRed, kGreen, kKey, kWhite, kBlack};
    for (int x = 0; x < 5; ++x)
        s.bitmap().setPixel(x, 0, px[x]);
    bitBlt(s, 1, 0, 4, 1, &s, 0, 0, rop::SrcCopy);
    EXPECT_EQ(picture(s, {{kRed, 'R'}, {kGreen, 'G'}, {kKey, 'K'}, {kWhite, 'w'}}), rows({"RRGKw"}));
}

TEST(Blit, StretchByNearestPixelAndMirror)
{
    Surface src(2, 2);
    src.bitmap().setPixel(0, 0, kRed);
    src.bitmap().setPixel(1, 0, kGreen);
    src.bitmap().setPixel(0, 1, kWhite);
    src.bitmap().setPixel(1, 1, kKey);
    const rastertest::Legend legend = {{kRed, 'R'}, {kGreen, 'G'}, {kWhite, 'w'}, {kKey, 'K'}};

    Surface big = sentinelSurface(4, 4);
    stretchBlt(big, 0, 0, 4, 4, &src, 0, 0, 2, 2, rop::SrcCopy);
    EXPECT_EQ(picture(big, legend), rows({"RRGG", "RRGG", "wwKK", "wwKK"}));

    Surface small = sentinelSurface(1, 1);
    stretchBlt(small, 0, 0, 1, 1, &big, 0, 0, 4, 4, rop::SrcCopy);
    EXPECT_EQ(picture(small, legend), rows({"R"}));

    Surface mirrored = sentinelSurface(2, 2);
    stretchBlt(mirrored, 0, 0, 2, 2, &src, 2, 0, -2, 2, rop::SrcCopy);
    EXPECT_EQ(picture(mirrored, legend), rows({"GR", "Kw"}));

    EXPECT_EQ(picture(Surface(src.bitmap().scaled(4, 2)), legend), rows({"RRGG", "wwKK"}));
}

TEST(Blit, PatBltUsesTheBrush)
{
    Surface s = sentinelSurface(4, 2);
    s.selectBrush(Brush::solid(kRed));
    patBlt(s, 1, 0, 2, 2, rop::PatCopy);
    EXPECT_EQ(picture(s, {{kRed, 'R'}}), rows({".RR.", ".RR."}));
    s.selectBrush(Brush::null());
    patBlt(s, 0, 0, 4, 2, rop::PatCopy);
    EXPECT_EQ(picture(s, {{kRed, 'R'}}), rows({".RR.", ".RR."})) << "a null brush paints nothing";
    patBlt(s, 0, 0, 4, 1, rop::Whiteness);
    EXPECT_EQ(picture(s, {{kRed, 'R'}, {kWhite, 'w'}}), rows({"wwww", ".RR."}));

    Surface mono(2, 1, BitmapFormat::Monochrome);
    mono.selectBrush(Brush::solid(Rgb(200, 200, 200)));
    patBlt(mono, 0, 0, 1, 1, rop::PatCopy);
    EXPECT_EQ(mono.bitmap().pixel(0, 0), kWhite) << "a light brush is white on a monochrome surface";
}

TEST(Blit, DrawImageBlendsByAlpha)
{
    QImage icon(2, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(255, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(0, 0, 0, 0));
    Surface s = sentinelSurface(3, 1);
    drawImage(s, {0, 0, 2, 1}, icon);
    EXPECT_EQ(picture(s, {{kRed, 'R'}}), rows({"R.."}));
}
