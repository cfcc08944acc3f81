// Start-up of the launcher, as a separate process, against a bare Qt program, alternating.
//
//   launcher: a copy of the launcher built with the start-up hook, from the process's start
//             until its main window is first exposed, in four network states:
//               site_up           the sample site served on 127.0.0.1, the fallback down
//               primary_dropping  the primary drops packets (a full accept queue), the
//                                 fallback serves the sample site
//               both_dropping     both sites drop packets
//               both_refused      both sites refuse connections
//             The window shows first and the start-up sequence runs over it, so the figure is
//             the window, its buttons and the libraries, whatever the network does
//   bare:     a Qt program that shows a window of the same size with one label of text and
//             ends at its first expose (so that both pay for starting Qt and for fonts)
//   bare_curl: the same program linked with libcurl, which it initialises: what the HTTP
//             library would cost before the window if it were linked (the launcher loads it
//             at its first request, after the first expose): a breakdown, not a baseline
//
// Each iteration starts one of each, in rotating order. Figures: "ratio" of the wall times
// (process start to exit), "cpu_ratio" of the children's CPU times (user and system), and the
// medians of both per process, "launcher_ms", "bare_ms", "launcher_cpu_ms", "bare_cpu_ms";
// "curl_ratio" and "curl_cpu_ratio" give bare_curl over bare, what loading the HTTP library
// before the window would cost. "connections" is the number of connections the
// site accepted per start, "requests" the number of requests.

#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct RunResult {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds
    std::string out;  // what the child printed
    bool ok = false;
};

// Runs a program to its end and measures it.
RunResult runChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
{
    RunResult result;
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e)
        envStrings.emplace_back(*e);
    for (const std::string& extra : extraEnv)
        envStrings.push_back(extra);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : envStrings)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return result;
    }
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.out.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    result.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

std::string ownFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

enum class Network { SiteUp, PrimaryDropping, BothDropping, BothRefused };

void BM_StartupOverBare(benchmark::State& state, Network network)
{
    testsupport::TestHttpServer server;
    server.serveFolder(VELMAR_SOURCE_DIR "/site");
    testsupport::DroppingSite droppingPrimary;
    testsupport::DroppingSite droppingFallback;
    const QString dead = testsupport::TestHttpServer::deadBaseUrl();
    QString primary, fallback;
    switch (network) {
    case Network::SiteUp: primary = server.baseUrl(), fallback = dead; break;
    case Network::PrimaryDropping: primary = droppingPrimary.baseUrl(), fallback = server.baseUrl(); break;
    case Network::BothDropping: primary = droppingPrimary.baseUrl(), fallback = droppingFallback.baseUrl(); break;
    case Network::BothRefused: primary = dead, fallback = dead; break;
    }
    testsupport::TempFolder data;
    testsupport::TempFolder runtime;  // the launcher's single-instance socket
    const std::string folder = ownFolder();
    const std::vector<std::string> launcherArgs = {folder + "/startup_launcher", primary.toStdString(),
                                                   fallback.toStdString()};
    const std::vector<std::string> launcherEnv = {"LOCALAPPDATA=" + data.path().toStdString(),
                                                  "XDG_RUNTIME_DIR=" + runtime.path().toStdString()};

    // One start first: it tells the window's size, and the data folder exists from then on,
    // as it does on every start but the first.
    const RunResult first = runChild(launcherArgs, launcherEnv);
    int width = 0, height = 0;
    if (!first.ok || std::sscanf(first.out.c_str(), "size %d %d", &width, &height) != 2) {
        state.SkipWithError("the launcher copy did not report its window");
        return;
    }
    const std::vector<std::string> bareArgs = {folder + "/startup_bare", std::to_string(width),
                                               std::to_string(height)};
    const std::vector<std::string> bareCurlArgs = {folder + "/startup_bare_curl", std::to_string(width),
                                                   std::to_string(height)};

    std::vector<double> lw, lc, bw, bc, cw, cc;
    int leader = 0;  // which of the three starts first in this iteration
    server.clearLog();
    for (auto _ : state) {
        RunResult runs[3];
        for (int i = 0; i < 3; ++i) {
            const int which = (leader + i) % 3;
            runs[which] = which == 0   ? runChild(launcherArgs, launcherEnv)
                          : which == 1 ? runChild(bareArgs, {})
                                       : runChild(bareCurlArgs, {});
        }
        leader = (leader + 1) % 3;
        const RunResult& l = runs[0];
        const RunResult& b = runs[1];
        const RunResult& c = runs[2];
        if (!l.ok || !b.ok || !c.ok) {
            state.SkipWithError("a child failed");
            return;
        }
        lw.push_back(l.wall);
        lc.push_back(l.cpu);
        bw.push_back(b.wall);
        bc.push_back(b.cpu);
        cw.push_back(c.wall);
        cc.push_back(c.cpu);
        state.SetIterationTime(l.wall + b.wall);
    }
    state.counters["launcher_ms"] = median(lw) * 1000;
    state.counters["bare_ms"] = median(bw) * 1000;
    state.counters["launcher_cpu_ms"] = median(lc) * 1000;
    state.counters["bare_cpu_ms"] = median(bc) * 1000;
    state.counters["ratio"] = median(lw) / median(bw);
    state.counters["cpu_ratio"] = median(lc) / median(bc);
    state.counters["curl_ratio"] = median(cw) / median(bw);
    state.counters["curl_cpu_ratio"] = median(cc) / median(bc);
    state.counters["requests"] = double(server.requests().size()) / double(state.iterations());
    state.counters["connections"] = double(server.acceptedConnections()) / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_StartupOverBare, site_up, Network::SiteUp)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StartupOverBare, primary_dropping, Network::PrimaryDropping)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StartupOverBare, both_dropping, Network::BothDropping)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StartupOverBare, both_refused, Network::BothRefused)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
