/*
 * Runs the registered benchmarks and returns seconds per iteration by name. The reporter given to
 * the library still prints the usual console output while it fills a map from each batch of runs.
 * RunAll returns that map once the run has ended.
 */
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>

namespace kartolo::bench {
namespace {

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(bool cpuTime) : m_cpuTime(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.run_name.str();
            // BM_X/64 is stored as BM_X; without a slash, find gives npos and the name stays
            // whole. Variants differing only in arguments share one entry.
            name = name.substr(0, name.find('/'));
            // The adjusted time is per iteration in the run's own unit: 2.5 ms becomes 0.0025.
            const double time =
                (m_cpuTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime()) * TimeUnitSeconds(run.time_unit);
            // A repeated benchmark counts by the median of its repetitions.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = time;
                m_medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_medians.count(name)) {
                times[name] = time;
            }
        }
    }

    std::map<std::string, double> times;

private:
    bool m_cpuTime;
    // Names already holding a median, which a later single run must not overwrite.
    std::set<std::string> m_medians;

    static double TimeUnitSeconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        default: return 1;
        }
    }
};

}  // namespace

std::map<std::string, double> RunAll(int argc, char** argv, bool cpuTime)
{
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter(cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.times;
}

void PrintRatio(const std::string& name, double value) { std::printf("RATIO %s %.3f\n", name.c_str(), value); }

}  // namespace kartolo::bench
