#pragma once
// The pace check of one request: it fails once fewer than a given number of bytes a second
// arrived, on average, over the last window of waiting time. The clock is advanced by the
// caller with the time it actually spent waiting for the server, so that a caller busy
// elsewhere (writing, repainting, a dialog opened from an event pass) is not taken for a
// slow server.

#include <chrono>
#include <cstdint>
#include <deque>

namespace platform::http {

class Pace {
public:
    Pace(std::chrono::milliseconds window, int64_t bytesPerSecond);

    void received(int64_t bytes) { total_ += bytes; }
    // Adds waited to the clock; false once the last window received too little.
    bool advance(std::chrono::nanoseconds waited);

private:
    struct Sample {
        std::chrono::nanoseconds at;
        int64_t total;
    };
    static constexpr std::chrono::milliseconds kSampleSpacing{50};

    std::chrono::nanoseconds window_;
    int64_t needed_;  // bytes a window must bring
    std::chrono::nanoseconds clock_{0};
    int64_t total_ = 0;
    std::deque<Sample> samples_;  // oldest first; the first lies at or before clock_ - window_
};

}  // namespace platform::http
