#pragma once

// The timing helpers the benchmarks share: milliseconds since a start and the
// median of repeated runs.

#include <algorithm>
#include <chrono>
#include <vector>

namespace kx::bench {

inline double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace kx::bench
