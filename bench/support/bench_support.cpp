#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

namespace {
std::atomic<long> s_allocations{0};

// With THREADWORKS_ALLOCATION_TRACE set, every allocation between a call of Allocations() and the
// next (a measured loop: the count before it, the count after it) has its call stack counted; the most frequent stacks
// are printed to standard error at exit as module offsets (feed them to addr2line -f -C -i -e PROGRAM).
constexpr int kTraceDepth = 24;
constexpr int kTraceSlots = 4096;
struct TraceSlot {
    long count = 0;
    int depth = 0;
    void* frames[kTraceDepth];
};
TraceSlot s_trace[kTraceSlots];
bool s_traceWanted = std::getenv("THREADWORKS_ALLOCATION_TRACE") != nullptr;
bool s_tracing = false;
thread_local bool t_inTrace = false;

void PrintTrace() {
    std::vector<const TraceSlot*> slots;
    for (const TraceSlot& slot : s_trace)
        if (slot.count) slots.push_back(&slot);
    std::sort(slots.begin(), slots.end(), [](auto* a, auto* b) { return a->count > b->count; });
    for (std::size_t i = 0; i < std::min<std::size_t>(slots.size(), 40); ++i) {
        std::fprintf(stderr, "allocation stack %zu: %ld times\n", i, slots[i]->count);
        for (int f = 1; f < slots[i]->depth; ++f) {
            Dl_info info{};
            if (dladdr(slots[i]->frames[f], &info) && info.dli_fname)
                std::fprintf(stderr, "  %s 0x%lx\n", info.dli_fname,
                             static_cast<unsigned long>(static_cast<char*>(slots[i]->frames[f]) -
                                                        static_cast<char*>(info.dli_fbase) - 1));
        }
    }
}

void Trace() {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[kTraceDepth];
    const int depth = backtrace(frames, kTraceDepth);
    std::size_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) hash = (hash ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
    for (std::size_t probe = 0; probe < kTraceSlots; ++probe) {
        TraceSlot& slot = s_trace[(hash + probe) % kTraceSlots];
        if (slot.count == 0) {
            slot.depth = depth;
            std::copy(frames, frames + depth, slot.frames);
        } else if (slot.depth != depth || !std::equal(frames, frames + depth, slot.frames)) {
            continue;
        }
        ++slot.count;
        break;
    }
    t_inTrace = false;
}

void* Allocate(std::size_t size) {
    ++s_allocations;
    if (s_tracing) Trace();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Over-aligned objects (a scene object, whose transform keeps its placement on a cache line of
// its own) are counted as well.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++s_allocations;
    if (s_tracing) Trace();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Kept out of line: GCC otherwise pairs the inlined malloc and free with new and delete and warns
// of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) { return Allocate(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return Allocate(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace bench {

long Allocations() {
    if (s_traceWanted) {
        static const bool printAtExit = std::atexit(PrintTrace) == 0;
        (void)printAtExit;
        s_tracing = !s_tracing;
    }
    return s_allocations.load(std::memory_order_relaxed);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Results::Time(const std::string& name) const {
    const auto it = nanoseconds.find(name);
    return it == nanoseconds.end() ? 0.0 : it->second;
}

double Results::Counter(const std::string& name, const std::string& counter) const {
    const auto run = counters.find(name);
    if (run == counters.end()) return 0.0;
    const auto it = run->second.find(counter);
    return it == run->second.end() ? 0.0 : it->second;
}

void CountAllocationsPerFrame(benchmark::State& state, long before) {
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[kAllocationsPerFrame] = static_cast<double>(Allocations() - before) / frames;
}

void AllocationGoals(const Results& results) {
    for (const auto& [name, counters] : results.counters)
        if (const auto it = counters.find(kAllocationsPerFrame); it != counters.end())
            Goal("allocations_per_frame/" + name, it->second, 0);
}

void Goal(const std::string& name, double ratio, double limit, bool atMost) {
    if (!(ratio > 0) && !(atMost && ratio == 0 && limit == 0)) {
        std::printf("goal %s: skipped (a run it needs was not measured)\n", name.c_str());
        return;
    }
    const bool holds = atMost ? ratio <= limit : ratio >= limit;
    std::printf("goal %s: ratio %.3g (limit %.3g) %s\n", name.c_str(), ratio, limit, holds ? "holds" : "misses");
}

namespace {

// The console table as usual; keeps the plain run, or the median once repetitions give one.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    Results results;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool plain = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !plain) continue;
            // Without "/manual_time" or "/real_time": a run is named as it was registered.
            benchmark::BenchmarkName key = run.run_name;
            const bool manual = key.time_type == "manual_time";
            key.time_type.clear();
            const std::string name = key.str();
            // The ratios compare CPU time (or the time a benchmark measured itself, by the thread's
            // CPU clock): on a core shared with other programs, wall time counts their time slices
            // on whichever side of a ratio they happened to fall.
            const double time = manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            results.nanoseconds[name] = time * Multiplier(run.time_unit);
            for (const auto& [key, counter] : run.counters) results.counters[name][key] = counter.value;
        }
    }

private:
    static double Multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            default:
                return 1.0;
        }
    }
};

}  // namespace

int RunBenchmarks(int argc, char** argv, const std::function<void(const Results&)>& goals) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stderr);
    if (goals) {
        std::printf("\n");
        goals(reporter.results);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace bench
