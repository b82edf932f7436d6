/*
 * Measures on the steady clock, so a change of the system time during a run doesn't distort the
 * result.
 */
#pragma once
// Wall-clock timing for the benchmarks.

#include <chrono>

inline double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Runs the work once, on the calling thread.
template <typename Work>
double TimeOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return Seconds(std::chrono::steady_clock::now() - start);
}
