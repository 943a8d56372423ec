// The machine's pseudo-random generator: 24 bits of state, a linear congruential step, seeded
// once from the time of day.
#pragma once

#include <cstdint>

namespace bigdeal {

class RandomSource {
  public:
    /// The state before any seeding.
    static constexpr std::uint32_t kStartState = 0x050000;

    /// Replaces the upper 16 bits of the state with a mix of the upper half of the double's
    /// bit pattern; the low 8 bits stay.
    void seed(double value);

    /// Advances one step; the new state / 2^24 in single precision, in [0, 1).
    float next();

    /// integerPart(next() × m) as a whole number from 0 to m − 1; one step.
    std::int32_t draw(std::int32_t m);

    std::uint32_t state() const { return state_; }

  private:
    std::uint32_t state_ = kStartState;
};

/// The time value of a clock reading: seconds since midnight, rounded once to single precision.
float secondsSinceMidnight(int hours, int minutes, int seconds, int hundredths);

}  // namespace bigdeal
