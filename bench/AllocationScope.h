#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>

#include "diag/AllocationCount.h"

// Reports allocations per iteration beside the times: measure the loop with
//   AllocationScope allocations(state);  for (auto _ : state) { ... }
class AllocationScope {
public:
    explicit AllocationScope(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
    ~AllocationScope() {
        state_.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(AllocationCount() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    std::size_t start_;
};
