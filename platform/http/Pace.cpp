#include "platform/http/Pace.h"

namespace platform::http {

Pace::Pace(std::chrono::milliseconds window, int64_t bytesPerSecond)
    : window_(window), needed_(bytesPerSecond * window.count() / 1000)
{
    samples_.push_back({clock_, 0});
}

bool Pace::advance(std::chrono::nanoseconds waited)
{
    clock_ += waited;
    if (clock_ - samples_.back().at >= kSampleSpacing)
        samples_.push_back({clock_, total_});
    if (window_.count() <= 0 || clock_ < window_)
        return true;
    // Keep one sample at or before the window's start: what arrived since then is measured
    // over a window at least as long as the one asked for, never shorter.
    const std::chrono::nanoseconds start = clock_ - window_;
    while (samples_.size() >= 2 && samples_[1].at <= start)
        samples_.pop_front();
    return total_ - samples_.front().total >= needed_;
}

}  // namespace platform::http
