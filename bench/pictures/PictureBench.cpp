// The windows' background pictures are drawn when a window first paints, at the screen's device
// pixel ratio, instead of being decoded from a JPEG drawn at build time for 100 % only. Baseline:
// decoding that JPEG (the same picture, quality 92, as the build used to embed it), which the
// window did at the same moment. Each drawing is a fresh one (no kept copy).
#include "launcher/look/WindowPictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using launcher::WindowPicture;

const QString kPhone = QStringLiteral("0438 400000");

QByteArray jpegOf(WindowPicture picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    launcher::DrawWindowPicture(picture, 1.0, kPhone).save(&buffer, "jpeg", 92);
    return bytes;
}

void BM_DecodeBuiltJpeg(benchmark::State& state)
{
    const QByteArray jpeg = jpegOf(WindowPicture(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QImage::fromData(jpeg, "jpeg"));
}

void BM_DrawAtRatio(benchmark::State& state)
{
    const qreal ratio = state.range(1) / 100.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(launcher::DrawWindowPicture(WindowPicture(state.range(0)), ratio, kPhone));
}

// Picture 0 is the main window's welcome, 1 the acceptance dialog's clause.
BENCHMARK(BM_DecodeBuiltJpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawAtRatio)->Args({0, 100})->Args({0, 200})->Args({1, 100})->Args({1, 200})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
