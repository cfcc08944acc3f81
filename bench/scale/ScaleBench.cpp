// The button shown at a device pixel ratio other than 1, against the same button at 1, like for
// like: the launcher's 89 x 41 "HELP" button in each style, painted through QWidget::render into
// an image of the ratio (150 % and 200 %) and, as the baseline, into one of ratio 1.
//
//   Redraw/<style>/<ratio %>         one full redraw and paint (the face comes out the same each
//                                    time: the device face is kept and shown again)
//   CaptionChange/<style>/<ratio %>  a caption that changes on every redraw ("Avvia" / "Ferma"):
//                                    the face is made again at device pixels each time
//
// Both sides alternate inside every iteration, so both see the same machine load. Counters, of
// the thread's CPU time: "ratio" (at the ratio / at 1), "scaled_us" and "base_us" per operation, and
// "qt_ratio": QPushButton rendered at the same ratio, against its own render at 1.

#include "controls/button/uxButtons_H.h"
#include "launcher/look/LauncherLook.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

constexpr int kW = 89, kH = 41;
constexpr int kBatch = 32;

QImage targetAt(qreal ratio)
{
    QImage image(int(std::ceil(kW * ratio)), int(std::ceil(kH * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

// The thread's CPU time of a batch: on a shared machine the wall clock mostly measures the
// other processes.
double timed(const std::function<void()>& op)
{
    timespec t0{}, t1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    for (int i = 0; i < kBatch; ++i)
        op();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    return double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
}

void run(benchmark::State& state, bool changeCaption)
{
    const qreal ratio = state.range(1) / 100.0;
    uxButtons_H button;
    button.resize(kW, kH);
    launcher::ApplyLauncherButtonLook(button, int(state.range(0)), true);
    button.setCaption(QStringLiteral("HELP"));
    QPushButton qt(QStringLiteral("HELP"));
    qt.resize(kW, kH);
    QImage scaled = targetAt(ratio), base = targetAt(1.0);
    bool flip = false;
    auto redrawInto = [&](QImage& target) {
        return [&] {
            if (changeCaption)
                button.setCaption((flip = !flip) ? QStringLiteral("Avvia") : QStringLiteral("Ferma"));
            button.render(&target);
        };
    };
    double s = 0, b = 0, qs = 0, qb = 0;
    for (auto _ : state) {
        s += timed(redrawInto(scaled));
        b += timed(redrawInto(base));
        qs += timed([&] { qt.render(&scaled); });
        qb += timed([&] { qt.render(&base); });
    }
    const double n = double(state.iterations()) * kBatch;
    state.counters["scaled_us"] = s / n * 1e6;
    state.counters["base_us"] = b / n * 1e6;
    state.counters["ratio"] = b > 0 ? s / b : 0;
    state.counters["qt_ratio"] = qb > 0 ? qs / qb : 0;
    benchmark::DoNotOptimize(scaled.constBits());
}

void BM_Redraw(benchmark::State& state) { run(state, false); }
void BM_CaptionChange(benchmark::State& state) { run(state, true); }

void Args(benchmark::internal::Benchmark* b)
{
    for (int style = 0; style < 8; ++style)
        for (int percent : {150, 200})
            b->Args({style, percent});
}

}  // namespace

BENCHMARK(BM_Redraw)->Apply(Args);
BENCHMARK(BM_CaptionChange)->Apply(Args);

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
