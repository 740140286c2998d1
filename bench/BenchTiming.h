#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <chrono>

// Wall time gathered over a benchmark's iterations, so that the ratio of two
// benchmarks of one run can be printed at the end.
struct Timing
{
    double seconds = 0;
    qint64 iterations = 0;
    double perIteration() const { return iterations ? seconds / double(iterations) : 0; }
};

template <typename Body>
void timed(benchmark::State& state, Timing& timing, Body body)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        timing.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++timing.iterations;
    }
}

// One timed call inside a benchmark loop that pauses for its own set-up.
template <typename Body>
void timed1(Timing& timing, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    timing.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++timing.iterations;
}
