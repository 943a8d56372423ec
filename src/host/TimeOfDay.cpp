/*
 * Turns the system clock into a TimeOfDay, and a TimeOfDay into text and back. parseTimeOfDay
 * walks the text with one position that readDigits and expect share; each moves it only past what
 * it accepted, so the fields must come in order.
 */
#include "host/TimeOfDay.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace bigdeal {

TimeOfDay localTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // What is left after the whole second: 987 ms becomes 98 hundredths, cut off rather than
    // rounded, so the result cannot reach 100.
    const auto sinceSecond = now - time_point_cast<std::chrono::seconds>(now);
    const auto hundredths = duration_cast<milliseconds>(sinceSecond).count() / 10;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths)};
}

namespace {

// Reads exactly `count` decimal digits at `pos`; -1 when they are not there.
int readDigits(std::string_view text, std::size_t& pos, std::size_t count) {
    if (pos + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    pos += count;
    return value;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

std::optional<TimeOfDay> parseTimeOfDay(std::string_view text) {
    std::size_t pos = 0;
    TimeOfDay time;
    // Missing digits come back as -1, so one range test refuses both "7:05:00" and "24:00:00".
    time.hours = readDigits(text, pos, 2);
    if (time.hours < 0 || time.hours > 23 || !expect(text, pos, ':')) {
        return std::nullopt;
    }
    time.minutes = readDigits(text, pos, 2);
    if (time.minutes < 0 || time.minutes > 59 || !expect(text, pos, ':')) {
        return std::nullopt;
    }
    time.seconds = readDigits(text, pos, 2);
    if (time.seconds < 0 || time.seconds > 59) {
        return std::nullopt;
    }
    if (expect(text, pos, '.')) {
        time.hundredths = readDigits(text, pos, 2);
        if (time.hundredths < 0) {
            return std::nullopt;
        }
    }
    // Anything left over is refused, as in "12:30:00x". Without a dot the hundredths keep their
    // default of 0.
    if (pos != text.size()) {
        return std::nullopt;
    }
    return time;
}

std::string formatTimeOfDay(TimeOfDay time) {
    // Four ints of at most 11 characters, three separators and the final zero byte make 48, so
    // even fields out of range fit.
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours, time.minutes, time.seconds,
                  time.hundredths);
    return text;
}

}  // namespace bigdeal
