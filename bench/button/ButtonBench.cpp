// The button control against Qt's own push button, like for like, in each of the eight styles:
// both widgets 89 x 41, caption "HELP" in bold Arial 9.75 pt, painted through QWidget::render
// into the same QImage.
//
//   Redraw/<style>  one full redraw of each (our render runs the whole face pipeline, as the
//                   platform's paint of an exposed button does)
//   Hover/<style>   the pointer enters and leaves: both hover redraws and both paints of each
//   CaptionChange/<style>   a caption that changes on every redraw ("Avvia" / "Ferma")
//   ColourChange/<style>    a caption colour that changes on every redraw (a fade of 64 colours)
//   Counter/<style>         a counter caption, "0 %" to "100 %", one step every redraw
//   MixedCaptions/<style>   a run of 1,000 distinct captions of varied length, one every redraw
//                   These four run shown, as on screen: the setter redraws, the render paints
//                   (our paint only shows the face the setter drew; Qt's draws its button).
//                   Besides the ratio to Qt they give "nostamp_ratio": the same control with
//                   glyph masks turned off (every caption drawn by the painter), to Qt.
//   Breakdown/RasterOnly/<style>
//                   a breakdown, not a like-for-like figure: only our face rendered into the
//                   off-screen surface and handed to the window (Refresh), no paint at all,
//                   against the same QPushButton::render
//
// Both sides alternate inside every iteration (a batch of ours, then a batch of Qt's), so both
// see the same machine load. Both run warm: Qt's glyphs are in its glyph cache, ours have their
// coverage masks learnt (each glyph of a font once, whatever the caption and colour).
// Counters: "ratio" of the wall times, "cpu_ratio" of the thread's CPU times, "ours_us" and
// "qt_us" per operation. With --benchmark_repetitions the medians of the repetitions are the
// figures to read.

#include "controls/button/modUxTimer.h"
#include "controls/button/uxButtons_H.h"
#include "launcher/look/LauncherLook.h"
#include "platform/Cursor.h"
#include "platform/raster/text/TextLayout.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kW = 89, kH = 41;
constexpr int kBatch = 32;  // operations of one side between two switches

const char* const kStyleNames[] = {"Classic",  "FramedBevel", "RoundedBlue", "HighlightFrame",
                                   "ThinEdge", "Flat",        "SoftBevel",   "RoundedBlack"};

QFont captionFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

// A main-window button in the given style, as the launcher's windows make them.
void setUpOurs(uxButtons_H& button, int style)
{
    button.resize(kW, kH);
    launcher::ApplyLauncherButtonLook(button, style, true);
    button.setCaption(QStringLiteral("HELP"));
}

void setUpQt(QPushButton& button)
{
    button.setText(QStringLiteral("HELP"));
    button.resize(kW, kH);
    button.setFont(captionFont());
    button.ensurePolished();
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Clock {
    double wall = 0, cpu = 0;
    void run(const std::function<void()>& op)
    {
        const double c0 = threadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i)
            op();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += threadCpuSeconds() - c0;
    }
};

// Runs both sides alternately and reports their ratio. A third contender, when given, runs
// beside them and is reported as "<name>_ratio" to Qt.
void compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& qt,
             const std::function<void()>& tidy = {}, const std::function<void()>& other = {},
             const char* otherName = nullptr)
{
    Clock a, b, o;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            a.run(ours);
            b.run(qt);
            if (other)
                o.run(other);
        } else {
            if (other)
                o.run(other);
            b.run(qt);
            a.run(ours);
        }
        oursFirst = !oursFirst;
        if (tidy) {
            state.PauseTiming();
            tidy();
            state.ResumeTiming();
        }
    }
    const double n = double(state.iterations()) * kBatch;
    state.counters["ours_us"] = a.wall / n * 1e6;
    state.counters["qt_us"] = b.wall / n * 1e6;
    state.counters["ratio"] = b.wall > 0 ? a.wall / b.wall : 0;
    state.counters["cpu_ratio"] = b.cpu > 0 ? a.cpu / b.cpu : 0;
    if (other && otherName) {
        state.counters[std::string(otherName) + "_ratio"] = b.wall > 0 ? o.wall / b.wall : 0;
        state.counters[std::string(otherName) + "_cpu_ratio"] = b.cpu > 0 ? o.cpu / b.cpu : 0;
    }
}

// Our button in the benchmark's style and Qt's, both set up alike, and the image they render into.
struct Contenders {
    uxButtons_H ours;
    QPushButton qt;
    QImage target{kW, kH, QImage::Format_ARGB32_Premultiplied};

    explicit Contenders(const benchmark::State& state)
    {
        setUpOurs(ours, int(state.range(0)));
        setUpQt(qt);
    }
};

void BM_Redraw(benchmark::State& state)
{
    Contenders c(state);
    // Neither widget is shown, so each render paints the whole face anew.
    compare(
        state, [&] { c.ours.render(&c.target); }, [&] { c.qt.render(&c.target); });
    benchmark::DoNotOptimize(c.target.constBits());
}

// The pointer enters the button and leaves it again. Ours: the move that starts the hover
// (timer and redraw), the paint that shows it, the timer tick that finds the pointer gone
// (redraw), the paint that shows that. Qt's: the enter and leave events with the pointer state
// the application would set, each followed by its paint.
void BM_Hover(benchmark::State& state)
{
    platform::FakeCursor cursor;
    Contenders c(state);
    uxButtons_H& ours = c.ours;
    QPushButton& qt = c.qt;
    QImage& target = c.target;
    qt.setAttribute(Qt::WA_Hover);
    // Shown, as on screen: a hover redraw draws the face and the paint only shows it.
    ours.show();
    qt.show();
    QApplication::processEvents();

    const QPointF centre(kW / 2.0, kH / 2.0);
    auto oursHover = [&] {
        cursor.placeOver(&ours);
        ours.NotifyMouseMove(0, 0, float(centre.x()), float(centre.y()));
        ours.render(&target);
        cursor.placeOver(nullptr);
        modUxTimer::FireTimer(&ours, modUxTimer::HoverTimerId);
        ours.render(&target);
    };
    auto qtHover = [&] {
        qt.setAttribute(Qt::WA_UnderMouse, true);
        QEnterEvent enter(centre, centre, qt.mapToGlobal(centre));
        QApplication::sendEvent(&qt, &enter);
        QHoverEvent hoverEnter(QEvent::HoverEnter, centre, qt.mapToGlobal(centre), QPointF(-1, -1));
        QApplication::sendEvent(&qt, &hoverEnter);
        qt.render(&target);
        qt.setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&qt, &leave);
        QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), centre);
        QApplication::sendEvent(&qt, &hoverLeave);
        qt.render(&target);
    };
    // Queued window updates and the stopped timers' deletion, outside the timed part.
    auto tidy = [] { QApplication::processEvents(); };
    compare(state, oursHover, qtHover, tidy);
    benchmark::DoNotOptimize(target.constBits());
}

void BM_RasterOnly(benchmark::State& state)
{
    Contenders c(state);
    compare(
        state,
        [&] {
            c.ours.Refresh();
            benchmark::DoNotOptimize(c.ours.WindowImage().constBits());
        },
        [&] { c.qt.render(&c.target); });
}

// The texts and colours of the changing workloads.
std::vector<QString> workloadTexts(int workload)
{
    std::vector<QString> texts;
    if (workload == 0) {
        texts = {QStringLiteral("Avvia"), QStringLiteral("Ferma")};
    } else if (workload == 2) {
        for (int i = 0; i <= 100; ++i)
            texts.push_back(QStringLiteral("%1 %").arg(i));
    } else if (workload == 3) {
        const char* const words[] = {"Aiuto", "Assistenza", "remota", "Scarica", "file", "di", "Altro", "SOS",
                                     "Chiudi", "Avvio", "in", "corso", "Attendere", "Connessione", "Velmar", "Ok"};
        unsigned seed = 12345;
        for (int i = 0; i < 1000; ++i) {
            QString text;
            seed = seed * 1103515245u + 12345u;
            const int count = 1 + int((seed >> 16) % 3);
            for (int k = 0; k < count; ++k) {
                seed = seed * 1103515245u + 12345u;
                text += (k ? QStringLiteral(" ") : QString()) + QString::fromLatin1(words[(seed >> 16) % 16]);
            }
            texts.push_back(text + QStringLiteral(" %1").arg(i));
        }
    }
    return texts;
}

// Workloads 0 caption change, 1 colour change, 2 counter, 3 mixed captions.
void BM_Changing(benchmark::State& state)
{
    const int workload = int(state.range(1));
    Contenders c(state);
    uxButtons_H plain;  // the same control, drawing every caption with the painter
    setUpOurs(plain, int(state.range(0)));
    const std::vector<QString> texts = workloadTexts(workload);
    std::vector<QColor> colours;
    for (int i = 0; i < 64; ++i)
        colours.push_back(QColor(255 - 3 * i, 200 - i, 4 * i));
    c.ours.show();
    c.qt.show();
    plain.show();
    QApplication::processEvents();

    // Layouts are kept in a cache shared by every button: the third contender starts half way
    // through the texts, so that neither of ours finds a caption the other has just laid out.
    std::size_t nextOurs = 0, nextQt = 0, nextPlain = texts.size() / 2;
    auto change = [&](uxButtons_H& b, std::size_t& next) {
        if (workload == 1) {
            const QColor& col = colours[next++ % colours.size()];
            b.setForeColor(col.red() | col.green() << 8 | col.blue() << 16);
        } else {
            b.setCaption(texts[next++ % texts.size()]);
        }
        b.render(&c.target);
    };
    auto qtChange = [&] {
        if (workload == 1) {
            QPalette palette = c.qt.palette();
            palette.setColor(QPalette::ButtonText, colours[nextQt++ % colours.size()]);
            c.qt.setPalette(palette);
        } else {
            c.qt.setText(texts[nextQt++ % texts.size()]);
        }
        c.qt.render(&c.target);
    };
    auto plainChange = [&] {
        raster::TextLayout::setStamping(false);
        change(plain, nextPlain);
        raster::TextLayout::setStamping(true);
    };
    // The window updates the setters queued, outside the timed part.
    auto tidy = [] { QApplication::processEvents(); };
    compare(state, [&] { change(c.ours, nextOurs); }, qtChange, tidy, plainChange, "nostamp");
    benchmark::DoNotOptimize(c.target.constBits());
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    for (int s = 0; s < 8; ++s) {
        const auto suffix = std::string("/") + kStyleNames[s];
        benchmark::RegisterBenchmark(("Redraw" + suffix).c_str(), BM_Redraw)->Arg(s)->MinTime(0.3);
    }
    for (int s = 0; s < 8; ++s) {
        const auto suffix = std::string("/") + kStyleNames[s];
        benchmark::RegisterBenchmark(("Hover" + suffix).c_str(), BM_Hover)->Arg(s)->MinTime(0.3);
    }
    const char* const workloads[] = {"CaptionChange", "ColourChange", "Counter", "MixedCaptions"};
    for (int w = 0; w < 4; ++w)
        for (int s = 0; s < 8; ++s) {
            const auto name = std::string(workloads[w]) + "/" + kStyleNames[s];
            benchmark::RegisterBenchmark(name.c_str(), BM_Changing)->Args({s, w})->MinTime(0.3);
        }
    for (int s = 0; s < 8; ++s) {
        const auto suffix = std::string("/") + kStyleNames[s];
        benchmark::RegisterBenchmark(("Breakdown/RasterOnly" + suffix).c_str(), BM_RasterOnly)->Arg(s)->MinTime(0.3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
