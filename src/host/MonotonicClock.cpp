/*
 * Reads the system's monotonic clock into one nanosecond time point, so changing the date does not
 * disturb a wait.
 */
#include "host/MonotonicClock.h"

#include <ctime>

namespace bigdeal {

MonotonicClock::time_point MonotonicClock::now() noexcept {
    timespec reading{};
    clock_gettime(CLOCK_MONOTONIC, &reading);
    return time_point{std::chrono::seconds{reading.tv_sec} +
                      std::chrono::nanoseconds{reading.tv_nsec}};
}

}  // namespace bigdeal
