#include "console/Random.h"

#include <cstring>

namespace bigdeal {

namespace {

constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kMask = 0xFFFFFF;

}  // namespace

void RandomSource::seed(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto upper = static_cast<std::uint32_t>(bits >> 32);
    const std::uint32_t mixed = (upper >> 16) ^ (upper & 0xFFFF);
    state_ = (state_ & 0xFF) | (mixed << 8);
}

float RandomSource::next() {
    state_ = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(state_) * kMultiplier + kIncrement) & kMask);
    return static_cast<float>(state_) / 16777216.0f;
}

std::int32_t RandomSource::draw(std::int32_t m) {
    next();
    // The product of the generator value and m is exact in double precision, so the integer
    // form gives the same whole part, also for the negative multipliers no caller uses.
    const auto product = static_cast<std::int64_t>(state_) * m;
    return static_cast<std::int32_t>(product >> 24);
}

float secondsSinceMidnight(int hours, int minutes, int seconds, int hundredths) {
    const std::int32_t count = ((60 * hours + minutes) * 60 + seconds) * 100 + hundredths;
    // One rounding: the count divided in double precision is exact enough that rounding it to
    // single precision gives the nearest single-precision value of the true quotient.
    return static_cast<float>(static_cast<double>(count) / 100.0);
}

}  // namespace bigdeal
