/*
 * Turns the kind of wait last shown into a display time. A key or line wait sets a flag, and the
 * next moment asked for uses it up, so one long moment is followed by short ones until another
 * such wait is presented.
 */
#include "relay/ReplayPace.h"

namespace bigdeal {

namespace {

/// At the pace of 1: how long a wait is seen before its first key comes...
constexpr std::chrono::milliseconds kWaitShown{1500};
/// ...and each further key.
constexpr std::chrono::milliseconds kKeyShown{150};

}  // namespace

std::optional<Pace> parsePace(std::string_view text) {
    if (text == "0.5") {
        return Pace::Half;
    }
    if (text == "1") {
        return Pace::Normal;
    }
    if (text == "2") {
        return Pace::Double;
    }
    if (text == "4") {
        return Pace::Quadruple;
    }
    return std::nullopt;
}

void ReplayPace::presented(WaitKind wait) {
    // The flag is only ever set here, so a later screen without such a wait cannot cancel a long
    // moment still due.
    waitShown_ = waitShown_ || wait == WaitKind::Key || wait == WaitKind::Line;
}

std::chrono::microseconds ReplayPace::nextMoment() {
    const std::chrono::milliseconds moment = waitShown_ ? kWaitShown : kKeyShown;
    waitShown_ = false;
    return paced(moment);
}

std::chrono::microseconds ReplayPace::endMoment() const {
    return paced(kWaitShown);
}

std::chrono::microseconds ReplayPace::paced(std::chrono::milliseconds moment) const {
    // Microseconds keep the division exact: 150 ms at Quadruple is 37500 µs, where whole
    // milliseconds would give 37.
    const std::chrono::microseconds exact = moment;
    switch (pace_) {
        case Pace::Half:
            return exact * 2;
        case Pace::Normal:
            break;
        case Pace::Double:
            return exact / 2;
        case Pace::Quadruple:
            return exact / 4;
    }
    return exact;
}

}  // namespace bigdeal
