// ReadIni on a 1 MiB configuration file against the same look-ups on a file of the real size
// (the sample site's, under a kilobyte), in one run. Each iteration makes the sixteen calls of
// the alternative-tools dialog (name and executable of sections 3 to 10). A file is indexed
// once per change of its size and time stamp, so the ratio should stay close to 1 whatever
// the file's size. Shown for scale: the call that follows a change of the 1 MiB file (read,
// decode, index), once for ordinary sections and once for a file of bare line ends.
//
//   build/bench/ini/ini_bench
// prints the usual table and then the ratios and the time per call; add
// --benchmark_repetitions=5 to compare medians.

#include "bench/support/RatioReporter.h"
#include "services/ini/IniIndex.h"
#include "services/ini/IniText.h"
#include "services/ini/ReadIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kCallsPerIteration = 16;

// The sections the dialog reads, as the sample site has them.
std::string toolSections()
{
    std::string text = "[velmarassist]\r\nversione=4.0.0\r\n";
    for (int s = 1; s <= 10; ++s)
    {
        const std::string n = std::to_string(s);
        text.append("[").append(n).append("]\r\nnome=Strumento di assistenza ").append(n);
        text.append("\r\neseguibile=strumento").append(n).append(".exe\r\nversione=1.2.3.").append(n).append("\r\n");
    }
    return text;
}

struct Fixtures {
    QTemporaryDir dir;
    QString small;       // the tool sections alone
    QString large;       // a megabyte of other sections, then the tool sections
    QString lineEnds;    // a megabyte of bare line ends, then the tool sections

    Fixtures()
    {
        small = write("small.ini", toolSections());
        std::string filler;
        for (int i = 0; filler.size() < 1024 * 1024; ++i) {
            const std::string n = std::to_string(i);
            filler.append("[altro").append(n).append("]\r\nnome=Voce ").append(n);
            filler.append("\r\neseguibile=voce").append(n).append(".exe\r\n");
        }
        large = write("large.ini", filler + toolSections());
        lineEnds = write("lineends.ini", std::string(1024 * 1024, '\n') + toolSections());
    }

    // The files are dated an hour back: the reader does not keep the index of a file changed
    // within the last seconds, whose time stamp may not move on its next change.
    QString write(const char* name, const std::string& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        file.close();
        namespace fs = std::filesystem;
        std::error_code error;
        fs::last_write_time(fs::path(QFile::encodeName(path).toStdString()),
                            fs::file_time_type::clock::now() - std::chrono::hours(1), error);
        return path;
    }
};

Fixtures& fixtures()
{
    static Fixtures f;
    return f;
}

void dialogLookups(benchmark::State& state, const QString& path)
{
    const QString nome = QStringLiteral("nome");
    const QString eseguibile = QStringLiteral("eseguibile");
    for (auto _ : state) {
        for (int s = 3; s <= 10; ++s) {
            const QString section = QString::number(s);
            const QString name = services::ReadIni(path, section, nome);
            const QString exe = services::ReadIni(path, section, eseguibile);
            if (exe.size() < 10 || name.isEmpty()) {
                state.SkipWithError("wrong value read");
                return;
            }
            benchmark::DoNotOptimize(name.constData());
            benchmark::DoNotOptimize(exe.constData());
        }
    }
}

void BM_ReadIni_RealSize(benchmark::State& state) { dialogLookups(state, fixtures().small); }
void BM_ReadIni_1MiB(benchmark::State& state) { dialogLookups(state, fixtures().large); }
void BM_ReadIni_1MiBOfLineEnds(benchmark::State& state) { dialogLookups(state, fixtures().lineEnds); }

// What a call costs when the file has just changed: read, decode and index it.
void indexWhole(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open");
            return;
        }
        const services::IniIndex index(services::decodeIniText(file.readAll()));
        benchmark::DoNotOptimize(index.heldBytes());
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.counters["held_bytes"] = double(services::IniIndex(services::decodeIniText(file.readAll())).heldBytes());
}

void BM_IndexAfterChange_1MiB(benchmark::State& state) { indexWhole(state, fixtures().large); }
void BM_IndexAfterChange_1MiBOfLineEnds(benchmark::State& state) { indexWhole(state, fixtures().lineEnds); }

BENCHMARK(BM_ReadIni_RealSize);
BENCHMARK(BM_ReadIni_1MiB);
BENCHMARK(BM_ReadIni_1MiBOfLineEnds);
BENCHMARK(BM_IndexAfterChange_1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexAfterChange_1MiBOfLineEnds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    fixtures();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.time("BM_ReadIni_RealSize").real;
    const double large = reporter.time("BM_ReadIni_1MiB").real;
    const double lineEnds = reporter.time("BM_ReadIni_1MiBOfLineEnds").real;
    const double index = reporter.time("BM_IndexAfterChange_1MiB").real;
    if (small > 0 && large > 0) {
        std::printf("ratio 1 MiB/real size: %.2f\n", large / small);
        if (lineEnds > 0)
            std::printf("ratio 1 MiB of line ends/real size: %.2f\n", lineEnds / small);
        std::printf("per call: real size %.2f us, 1 MiB %.2f us\n", small / kCallsPerIteration * 1e6,
                    large / kCallsPerIteration * 1e6);
        if (index > 0)
            std::printf("ratio first call after a change/later call, 1 MiB: %.0f\n", index / (large / kCallsPerIteration));
    }
    benchmark::Shutdown();
    return 0;
}
