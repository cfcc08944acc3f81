// A button face drawn with the raster layer, against Qt's stock button rendering the same size
// in the same run: the figure that matters is the ratio of the two.
//
// The face is what a main-window button draws on each redraw: 89 x 41 pixels, a vertical
// gradient of one-pixel bands (pen and brush chosen per band, as the button does), three rings
// of edges, a centred word-wrapped caption, the dotted focus rectangle, then the copy of the
// finished surface to the window's surface.

#include "platform/raster/Raster.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace raster;

namespace {

constexpr int kW = 89, kH = 41;

void drawFace(Surface& face, Surface& window)
{
    // Gradient: one band per row, pen and brush in the band's colour, filled as one block as the
    // button fills it (a Rectangle one pixel high would draw nothing).
    for (int i = 0; i < kH; ++i) {
        const Rgb c(255 - i * 2, 255 - i * 3, 255 - i);
        face.selectBrush(Brush::solid(c));
        face.selectPen(Pen{PenStyle::Solid, 1, c});
        fillRect(face, {0, i, kW, i + 1}, face.brush());
    }
    // Caption.
    face.setTextColour(kBlack);
    Rect caption{4, 12, kW - 4, kH - 4};
    drawText(face, QStringLiteral("HELP"), caption, dt::Center | dt::WordBreak);
    // Three rings of edges, four sides each, pen per side colour.
    const Rgb colours[3][4] = {{kWhite, kWhite, Rgb(160, 160, 160), Rgb(160, 160, 160)},
                               {Rgb(220, 220, 220), Rgb(220, 220, 220), Rgb(100, 100, 100), Rgb(100, 100, 100)},
                               {kBlack, kBlack, kBlack, kBlack}};
    for (int ring = 0; ring < 3; ++ring) {
        const int k = 2 - ring;
        const Point pts[5] = {{k, kH - 1 - k}, {k, k}, {kW - 1 - k, k}, {kW - 1 - k, kH - 1 - k}, {k - 1, kH - 1 - k}};
        for (int side = 0; side < 4; ++side) {
            face.selectPen(Pen{PenStyle::Solid, 1, colours[ring][side]});
            polyline(face, std::span<const Point>(pts + side, 2));
        }
    }
    drawFocusRect(face, {4, 4, kW - 4, kH - 4});
    bitBlt(window, 0, 0, kW, kH, &face, 0, 0, rop::SrcCopy);
}

void BM_RasterButtonFace(benchmark::State& state)
{
    Surface face(kW, kH);
    Surface window(kW, kH);
    LogFont record;
    record.height = -16;
    record.weight = 700;
    record.faceName = QStringLiteral("Arial");
    face.selectFont(Font::create(record));
    face.setBackgroundMode(BackgroundMode::NewTransparent);
    for (auto _ : state) {
        drawFace(face, window);
        benchmark::DoNotOptimize(window.bitmap().row(0));
    }
}
BENCHMARK(BM_RasterButtonFace);

void BM_QPushButtonRender(benchmark::State& state)
{
    QPushButton button(QStringLiteral("HELP"));
    button.resize(kW, kH);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    button.setFont(f);
    QImage target(kW, kH, QImage::Format_ARGB32_Premultiplied);
    button.ensurePolished();
    for (auto _ : state) {
        button.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_QPushButtonRender);

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
