// A steady clock for waits measured on the machine's own time.
#pragma once

#include <chrono>

namespace bigdeal {

/// std::chrono::steady_clock, read without its check for a failed clock, which never fails on
/// the machines this runs on, and which would bring the standard library's whole system-error
/// machinery (and printf with it) into the web page's download.
struct MonotonicClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<MonotonicClock>;
    // The names a clock of the standard library has, which std::chrono looks for.
    static constexpr bool is_steady = true;  // NOLINT(readability-identifier-naming)

    static time_point now() noexcept;
};

}  // namespace bigdeal
