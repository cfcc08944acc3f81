// A console reporter that also keeps each benchmark's time per iteration, so that a benchmark
// program can print ratios of two benchmarks measured in the same run. With
// --benchmark_repetitions the median of the repetitions is kept, otherwise the single run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

struct PerIteration {
    double real = 0;  // seconds of wall time
    double cpu = 0;   // seconds of CPU time
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations <= 0)
                continue;
            const double n = static_cast<double>(run.iterations);
            const PerIteration time{run.real_accumulated_time / n, run.cpu_accumulated_time / n};
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = time;
            else if (run.run_type == Run::RT_Iteration)
                singles[run.run_name.str()] = time;
        }
    }

    // Zero times when the benchmark did not run (filtered out, say).
    PerIteration time(const std::string& name) const
    {
        if (const auto m = medians.find(name); m != medians.end())
            return m->second;
        const auto s = singles.find(name);
        return s != singles.end() ? s->second : PerIteration{};
    }

private:
    std::map<std::string, PerIteration> singles;
    std::map<std::string, PerIteration> medians;
};

}  // namespace bench
