#pragma once
// Shared by every benchmark program: a count of heap allocations (the global allocation functions
// are replaced in bench_support.cpp) and the goal lines that tools/bench collects.
//
// A program registers its benchmarks as usual, then calls RunBenchmarks(argc, argv, goals): the
// usual table is printed, each run's time is kept by name (the median when repetitions are asked
// for, also under --benchmark_report_aggregates_only), and `goals` is called with those times to
// print one line per goal:
//
//     goal NAME: ratio R (limit L) holds|misses

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

namespace bench {

// Heap allocations made by this process so far (operator new of every form).
long Allocations();

// The counter of heap allocations per frame: a benchmark takes Allocations() just before its
// measured loop and calls CountAllocationsPerFrame(state, before) after it. AllocationGoals
// prints one goal (limit 0) per run that has the counter: "allocations_per_frame/RUN".
inline constexpr const char* kAllocationsPerFrame = "allocs_per_frame";
void CountAllocationsPerFrame(benchmark::State& state, long before);

// Seconds of CPU time the calling thread has used. A benchmark timed by it (UseManualTime, with
// SetIterationTime of the difference around each iteration) does not count the time that other
// programs sharing its core take, which its wall clock would, at random, on a loaded machine.
double ThreadSeconds();

// Real time (or the manual time of a run timed by hand) per iteration in nanoseconds, and the
// counters, of each finished run, keyed by the run's name without aggregate or time suffix
// ("BM_Ours/1000").
struct Results {
    std::map<std::string, double> nanoseconds;
    std::map<std::string, std::map<std::string, double>> counters;

    // 0 when the run is missing (filtered out).
    double Time(const std::string& name) const;
    double Counter(const std::string& name, const std::string& counter) const;
};

// Prints one goal line. `atMost` true: the ratio must not exceed the limit; false: it must reach it.
// A ratio of 0 (a run filtered out) is reported as skipped.
void Goal(const std::string& name, double ratio, double limit, bool atMost = true);

void AllocationGoals(const Results& results);

// Runs the benchmarks named on the command line, then `goals`. Returns main's exit code.
int RunBenchmarks(int argc, char** argv, const std::function<void(const Results&)>& goals = {});

}  // namespace bench
