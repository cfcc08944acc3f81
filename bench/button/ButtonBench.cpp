// One full redraw of a main-window button (89 x 41, highlight frame, vertical gradient, bold
// caption) beside QPushButton::render of a button of the same size, in the same run. The
// ratio of the two times (medians with --benchmark_repetitions) is printed at the end.

#include "controls/button/uxButtons_H.h"
#include "launcher/LauncherLook.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

void BM_uxButtonsRedraw(benchmark::State& state)
{
    uxButtons_H button;
    button.resize(89, 41);
    launcher::ApplyLauncherButtonLook(button, ux::StyleHighlightFrame, true);
    button.setCaption(QStringLiteral("HELP"));
    for (auto _ : state) {
        button.Refresh();  // renders the whole face and copies it to the window's image
        benchmark::DoNotOptimize(button.WindowImage().constBits());
    }
}
BENCHMARK(BM_uxButtonsRedraw);

void BM_QPushButtonRender(benchmark::State& state)
{
    QPushButton button(QStringLiteral("HELP"));
    button.resize(89, 41);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    button.setFont(font);
    button.ensurePolished();
    QImage target(89, 41, QImage::Format_RGB32);
    for (auto _ : state) {
        button.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_QPushButtonRender);

// Keeps the mean time of each benchmark so that the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The median of repeated runs when there are repetitions, else the single run.
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && run.iterations > 0)
                times[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::pair<double, double>> times;  // real, CPU
};

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_uxButtonsRedraw");
    const auto qt = reporter.times.find("BM_QPushButtonRender");
    if (ours != reporter.times.end() && qt != reporter.times.end() && qt->second.first > 0 && qt->second.second > 0)
        std::printf("ratio uxButtons_H redraw / QPushButton::render: real time %.3f, CPU time %.3f\n",
                    ours->second.first / qt->second.first, ours->second.second / qt->second.second);
    benchmark::Shutdown();
    return 0;
}
