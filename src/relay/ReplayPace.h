// How long a replay that is watched shows each screen: a wait for a key or a line for a
// moment before its first key, each further key for a shorter one, so that a typed line is
// seen growing; all of it at the pace the person chose.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "host/Frame.h"

namespace bigdeal {

/// How fast a watched replay goes against the pace it is shown at by default.
enum class Pace { Half, Normal, Double, Quadruple };

/// The pace named as on the command line and in the page: "0.5", "1", "2" or "4".
std::optional<Pace> parsePace(std::string_view text);

class ReplayPace {
  public:
    explicit ReplayPace(Pace pace = Pace::Normal) : pace_(pace) {}

    void setPace(Pace pace) { pace_ = pace; }

    /// Tells that the screen was shown, and what the console waits for on it.
    void presented(WaitKind wait);

    /// How long the screen is shown before the next key of the replay comes.
    std::chrono::microseconds nextMoment();

    /// How long the last screen is shown in a film, where no one presses a key to end it.
    std::chrono::microseconds endMoment() const;

  private:
    std::chrono::microseconds paced(std::chrono::milliseconds moment) const;

    Pace pace_;
    bool waitShown_ = false;  ///< a key or line wait was shown since the last key
};

}  // namespace bigdeal
