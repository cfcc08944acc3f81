// ReadFileVersion on a 50 MB executable against the same call on a small one, in one run.
// The reader seeks to the few structures it needs, so the ratio should stay close to 1
// whatever the file's size. Reading the whole large file is shown for scale.
//
//   build/bench/versione/versione_bench
// prints the usual table and then "ratio large/small: X"; add --benchmark_repetitions=5 to
// compare medians.

#include "PeWriter.h"

#include "bench/support/RatioReporter.h"
#include "services/version/Versione.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Fixtures {
    QTemporaryDir dir;
    QString small;
    QString large;

    Fixtures()
    {
        small = write("small.exe", pefixture::buildVersionedPe(pefixture::makeFixed(3, 5, 8, 4)).bytes);
        // 50 MB of code ahead of the resources, which therefore sit at the end of the file.
        large = write("large.exe", pefixture::buildVersionedPe(pefixture::makeFixed(3, 5, 8, 4),
                                                               {.codeRawSize = 50u * 1000 * 1000})
                                       .bytes);
    }

    QString write(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return path;
    }
};

Fixtures& fixtures()
{
    static Fixtures f;
    return f;
}

void readVersion(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        const services::FileVersionRecord record = services::ReadFileVersion(path);
        if (record.FileVersion != QLatin1String("3.5.8.4")) {
            state.SkipWithError("wrong version read");
            break;
        }
        benchmark::DoNotOptimize(record);
    }
}

void BM_ReadFileVersion_Small(benchmark::State& state) { readVersion(state, fixtures().small); }
void BM_ReadFileVersion_Large(benchmark::State& state) { readVersion(state, fixtures().large); }

void BM_ReadWholeLargeFile(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(fixtures().large);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open");
            break;
        }
        const QByteArray all = file.readAll();
        benchmark::DoNotOptimize(all.constData());
    }
}

BENCHMARK(BM_ReadFileVersion_Small);
BENCHMARK(BM_ReadFileVersion_Large);
BENCHMARK(BM_ReadWholeLargeFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    fixtures();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto small = reporter.time("BM_ReadFileVersion_Small");
    const auto large = reporter.time("BM_ReadFileVersion_Large");
    const auto whole = reporter.time("BM_ReadWholeLargeFile");
    if (small.real > 0 && small.cpu > 0 && large.real > 0) {
        std::printf("ratio large/small: %.2f (cpu %.2f)\n", large.real / small.real, large.cpu / small.cpu);
        if (whole.real > 0)
            std::printf("ratio reading the whole large file/small: %.0f\n", whole.real / small.real);
    }
    benchmark::Shutdown();
    return 0;
}
