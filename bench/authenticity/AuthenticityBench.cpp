// What a reader of the configuration pays for the signature: LoadTrustedConfiguration on the
// sample site's configuration with a key configured (read the pair, verify, check the serie)
// against the same call without a key (read the file), in one run.
//
//   build/bench/authenticity/authenticity_bench [--benchmark_repetitions=5]
// prints the usual table and then "ratio signed/unsigned: X" and the added time per read.

#include "services/Authenticity.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sodium.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString ini;
    QString publicKey;

    Fixture()
    {
        ini = dir.filePath("velmarassist.ini");
        QFile sample(QStringLiteral(VELMAR_SOURCE_DIR "/site/velmarassist.ini"));
        const QByteArray bytes = sample.open(QIODevice::ReadOnly) ? sample.readAll() : QByteArray("[velmarassist]\n");
        unsigned char pk[crypto_sign_PUBLICKEYBYTES];
        unsigned char sk[crypto_sign_SECRETKEYBYTES];
        if (sodium_init() < 0)
            std::abort();
        crypto_sign_keypair(pk, sk);
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()),
                             static_cast<unsigned long long>(bytes.size()), sk);
        publicKey = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pk), sizeof pk).toBase64());
        write(ini, bytes);
        write(services::SignaturePathFor(ini), QByteArray(reinterpret_cast<const char*>(sig), sizeof sig).toBase64());
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void load(benchmark::State& state, const QString& key)
{
    services::PublicKeyOverride configured(key);
    for (auto _ : state) {
        const services::TrustedConfiguration c = services::LoadTrustedConfiguration(fixture().ini);
        if (c.status != services::ConfigurationStatus::Usable) {
            state.SkipWithError("configuration not usable");
            break;
        }
        benchmark::DoNotOptimize(c.bytes.constData());
    }
}

void BM_LoadUnsigned(benchmark::State& state) { load(state, QString()); }
void BM_LoadSigned(benchmark::State& state) { load(state, fixture().publicKey); }
BENCHMARK(BM_LoadUnsigned);
BENCHMARK(BM_LoadSigned);

// The time per iteration of each benchmark: the median with repetitions, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations <= 0)
                continue;
            const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = perIteration;
            else if (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.str()))
                singles[run.run_name.str()] = perIteration;
        }
    }
    double time(const std::string& name) const
    {
        const auto m = medians.find(name);
        if (m != medians.end())
            return m->second;
        const auto s = singles.find(name);
        return s == singles.end() ? 0 : s->second;
    }

private:
    std::map<std::string, double> singles;
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double unsignedTime = reporter.time("BM_LoadUnsigned");
    const double signedTime = reporter.time("BM_LoadSigned");
    if (unsignedTime > 0 && signedTime > 0)
        std::printf("ratio signed/unsigned: %.2f (%.1f us added per read)\n", signedTime / unsignedTime,
                    (signedTime - unsignedTime) * 1e6);
    return 0;
}
