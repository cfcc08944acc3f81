// What the signature costs, in one run: a reader of the configuration (LoadTrustedConfiguration
// on the sample site's configuration with a key configured: read the pair, verify, check the
// serie; against the same call without a key: read the file), and the whole start-up sequence
// against a loopback site signed and unsigned (StartupBench.cpp).
//
//   build/bench/authenticity/authenticity_bench [--benchmark_repetitions=5]
// prints the usual table and then the two ratios signed/unsigned and the time each adds.

#include "SignedSite.h"
#include "bench/support/RatioReporter.h"

#include "services/trust/Authenticity.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sodium.h>

#include <cstdio>
#include <cstdlib>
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

}  // namespace

// The fixture's folder holds the signed sample configuration: the start-up benchmarks serve it.
const authbench::SignedSite& authbench::signedSite()
{
    static const SignedSite site{fixture().dir.path(), fixture().publicKey};
    return site;
}

namespace {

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

void printRatio(const bench::RatioReporter& reporter, const char* what, const std::string& unsignedName,
                const std::string& signedName, double unitToMicroseconds)
{
    const double unsignedTime = reporter.time(unsignedName).real;
    const double signedTime = reporter.time(signedName).real;
    if (unsignedTime > 0 && signedTime > 0)
        std::printf("%s ratio signed/unsigned: %.3f (%.1f us added)\n", what, signedTime / unsignedTime,
                    (signedTime - unsignedTime) * unitToMicroseconds);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "configuration read", "BM_LoadUnsigned", "BM_LoadSigned", 1e6);
    printRatio(reporter, "start-up", "BM_StartupUnsigned", "BM_StartupSigned", 1e6);
    return 0;
}
