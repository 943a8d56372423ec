// The clock reading that seeds the random generator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bigdeal {

/// A time of day as the clock reports it.
struct TimeOfDay {
    int hours = 0;       ///< 0 to 23
    int minutes = 0;     ///< 0 to 59
    int seconds = 0;     ///< 0 to 59
    int hundredths = 0;  ///< 0 to 99
};

/// The local time of day of the system clock.
TimeOfDay localTimeOfDay();

/// Parses "HH:MM:SS.cc" (the hundredths may be left out); nullopt when it is not a time of day.
std::optional<TimeOfDay> parseTimeOfDay(std::string_view text);

/// The time as "HH:MM:SS.cc", the form that parseTimeOfDay reads.
std::string formatTimeOfDay(TimeOfDay time);

}  // namespace bigdeal
