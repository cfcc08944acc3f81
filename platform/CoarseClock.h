#pragma once
// A monotonic clock for intervals of a few milliseconds that is cheap to read: code that asks
// the time thousands of times a second reads this one.

#include <chrono>

namespace platform {

// Time since an arbitrary fixed point; advances in steps of at most a few milliseconds.
std::chrono::nanoseconds coarseMonotonicNow();

}  // namespace platform
