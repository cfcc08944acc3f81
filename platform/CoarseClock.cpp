#include "platform/CoarseClock.h"

#include <time.h>

namespace platform {

std::chrono::nanoseconds coarseMonotonicNow()
{
    // The coarse clock advances in steps of a few milliseconds, and reading it costs a few
    // nanoseconds instead of some fifty for the precise one.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace platform
