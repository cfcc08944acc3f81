// DownloadFile of a 64 MiB file from a server on 127.0.0.1, beside a plain libcurl transfer of
// the same file to disk in the same run, with the same receive and write buffer sizes. The launcher's transfer runs as in the window: the
// main window's progress sink on a shown busy display, one event pass per 4096-byte block.
//
// Figures: time per transfer for each; "ratio" = DownloadFile time / plain time, measured
// interleaved; "cpu_ratio" = the same for the transferring thread's CPU time;
// "rss_growth_MiB" = resident memory gained during a DownloadFile transfer.

#include "launcher/context/LauncherContext.h"
#include "launcher/forms/Form1.h"
#include "launcher/look/ShapeWidget.h"
#include "services/transfer/Download.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <fcntl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

constexpr uint64_t kFileSize = 64ull * 1024 * 1024;

struct Site {
    testsupport::TempFolder served;
    testsupport::TempFolder target;
    testsupport::TestHttpServer server;

    Site()
    {
        std::ofstream out(served.file("big.bin").toStdString(), std::ios::binary);
        std::string chunk(1 << 20, '\0');
        for (uint64_t off = 0; off < kFileSize; off += chunk.size()) {
            for (size_t i = 0; i < chunk.size(); ++i)
                chunk[i] = testsupport::TestHttpServer::generatedByte(off + i);
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        }
        server.serveFolder(served.path().toStdString());
    }
    std::string url() const { return server.url("big.bin").toStdString(); }
};

Site& site()
{
    static Site s;
    return s;
}

size_t toFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// The baseline: one libcurl easy transfer into a file, with the same buffers as DownloadFile
// (256 KiB receive chunks from libcurl and a 256 KiB stdio write buffer) and the same way of
// making it durable: a temporary file beside the destination, flushed to disk, renamed over it,
// then the folder synced.
constexpr long kReceiveBuffer = 256 * 1024;
constexpr size_t kWriteBuffer = 256 * 1024;

void plainCurlTransfer(const std::string& url, const std::string& path)
{
    const std::string temporary = path + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    // The buffer is given explicitly: glibc ignores the size when setvbuf gets no buffer and
    // keeps its 4 KiB default.
    static char writeBuffer[kWriteBuffer];
    std::setvbuf(f, writeBuffer, _IOFBF, kWriteBuffer);
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, toFile);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, f);
    curl_easy_perform(h);
    curl_easy_cleanup(h);
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
    std::rename(temporary.c_str(), path.c_str());
    const std::string folder = path.substr(0, path.find_last_of('/'));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

long residentKiB()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The window's sink, sampling resident memory now and then.
struct SamplingSink final : services::ProgressSink {
    services::ProgressSink& inner;
    long peakKiB = 0;
    int calls = 0;
    explicit SamplingSink(services::ProgressSink& s) : inner(s) {}
    void setBarWidthTwips(int twips) override { inner.setBarWidthTwips(twips); }
    void setPercentCaption(const QString& caption) override
    {
        inner.setPercentCaption(caption);
        if (++calls % 512 == 0)
            peakKiB = std::max(peakKiB, residentKiB());
    }
};

struct Window {
    launcher::LauncherContext context;
    Form1 form{context};
    Window()
    {
        form.Label3->show();
        form.Shape2->show();
        form.Shape1->show();
        form.Label4->show();
        form.show();
        QApplication::processEvents();
    }
};

// CPU time of the calling thread, user and system, in seconds.
double threadCpu()
{
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// A transfer through the window's sink. With growthKiB, resident memory is sampled on the way
// (at a cost of its own, so not in the comparison with the plain transfer).
double launcherTransfer(Window& w, const std::string& path, long* growthKiB = nullptr)
{
    SamplingSink sampling(w.form.progressSink());
    services::ProgressSink& sink = growthKiB ? static_cast<services::ProgressSink&>(sampling) : w.form.progressSink();
    const long before = residentKiB();
    const auto t0 = std::chrono::steady_clock::now();
    services::DownloadFile(QString::fromStdString(site().url()), QString::fromStdString(path), sink);
    const auto t1 = std::chrono::steady_clock::now();
    if (growthKiB)
        *growthKiB = std::max(0L, sampling.peakKiB - before);
    return std::chrono::duration<double>(t1 - t0).count();
}

double plainTransfer(const std::string& path)
{
    const auto t0 = std::chrono::steady_clock::now();
    plainCurlTransfer(site().url(), path);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PlainCurl(benchmark::State& state)
{
    const std::string path = site().target.file("plain.bin").toStdString();
    for (auto _ : state)
        state.SetIterationTime(plainTransfer(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_DownloadFile(benchmark::State& state)
{
    Window w;
    const std::string path = site().target.file("launcher.bin").toStdString();
    long growth = 0;
    for (auto _ : state) {
        long g = 0;
        state.SetIterationTime(launcherTransfer(w, path, &g));
        growth = std::max(growth, g);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    state.counters["rss_growth_MiB"] = growth / 1024.0;
}

// Both transfers alternately in each iteration, so that both see the same machine load.
void BM_DownloadFileOverPlain(benchmark::State& state)
{
    Window w;
    const std::string a = site().target.file("launcher.bin").toStdString();
    const std::string b = site().target.file("plain.bin").toStdString();
    double launcher = 0, plain = 0, launcherCpu = 0, plainCpu = 0;
    bool plainFirst = true;
    for (auto _ : state) {
        // The order alternates, so that neither always follows the other's file clean-up.
        double p = 0, l = 0;
        for (int k = 0; k < 2; ++k) {
            const double c0 = threadCpu();
            if (plainFirst == (k == 0)) {
                p = plainTransfer(b);
                plainCpu += threadCpu() - c0;
            } else {
                l = launcherTransfer(w, a);
                launcherCpu += threadCpu() - c0;
            }
        }
        plainFirst = !plainFirst;
        plain += p;
        launcher += l;
        state.SetIterationTime(l + p);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain / n * 1000;
    state.counters["launcher_ms"] = launcher / n * 1000;
    state.counters["ratio"] = plain > 0 ? launcher / plain : 0;
    state.counters["plain_cpu_ms"] = plainCpu / n * 1000;
    state.counters["launcher_cpu_ms"] = launcherCpu / n * 1000;
    // The same for the CPU time of the transferring thread, steadier on a busy machine.
    state.counters["cpu_ratio"] = plainCpu > 0 ? launcherCpu / plainCpu : 0;
}

BENCHMARK(BM_PlainCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DownloadFile)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DownloadFileOverPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The same event dispatcher as the launcher's main().
    if (!std::getenv("QT_NO_GLIB"))
        setenv("QT_NO_GLIB", "1", 1);
    QApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    site();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
