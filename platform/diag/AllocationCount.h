#pragma once
// Heap allocations made through operator new so far, in a program that links the counter
// (the benchmarks, and the game for its --bench-frames report).
#include <cstddef>

std::size_t AllocationCount();
