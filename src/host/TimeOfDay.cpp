#include "host/TimeOfDay.h"

#include <ctime>
#include <iterator>
#include <string>

namespace bigdeal {

// Read by clock_gettime rather than std::chrono::system_clock, whose check for a failed clock
// brings the standard library's system errors (and printf with them) into the web page.
TimeOfDay localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    const long hundredths = now.tv_nsec / 10'000'000;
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

// Each field at least two digits wide, as printf's %02d writes it. Written by hand, since printf
// brings its floating-point formatting along, which is a good part of the web page's download.
std::string formatTimeOfDay(TimeOfDay time) {
    const int fields[] = {time.hours, time.minutes, time.seconds, time.hundredths};
    const char separators[] = {':', ':', '.'};
    std::string text;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            text += separators[i - 1];
        }
        const std::string digits = std::to_string(fields[i]);
        if (digits.size() < 2) {
            text += '0';
        }
        text += digits;
    }
    return text;
}

}  // namespace bigdeal
