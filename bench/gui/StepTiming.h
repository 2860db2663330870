// The clock of the benchmarks of the program's window: a step is timed from
// its start on the steady clock to now, in seconds, as Google Benchmark's
// manual time takes it.
#pragma once

#include <chrono>

namespace steptiming {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace steptiming
