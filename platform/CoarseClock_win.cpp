#include "platform/CoarseClock.h"

namespace platform {

std::chrono::nanoseconds coarseMonotonicNow()
{
    // The tick count advances only every 15.6 ms, too coarse for intervals of a few; the
    // performance counter behind steady_clock costs some twenty nanoseconds a read.
    return std::chrono::steady_clock::now().time_since_epoch();
}

}  // namespace platform
