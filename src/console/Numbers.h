// The number rules of the machine: whole parts, rounding half to even, and the counting loops
// whose counters are single-precision numbers.
#pragma once

#include <cmath>

namespace bigdeal {

/// The largest whole number not greater than the value: 2.7 gives 2, −2.5 gives −3.
inline double integerPart(double value) {
    return std::floor(value);
}

/// The nearest whole number, a half going to the even neighbour: 2.5 gives 2, 3.5 gives 4.
inline double roundHalfEven(double value) {
    const double lower = std::floor(value);
    const double difference = value - lower;
    if (difference > 0.5) {
        return lower + 1;
    }
    if (difference < 0.5) {
        return lower;
    }
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

/// A counting loop as the machine runs it: the counter is single precision, tested against
/// the limit before each pass and stored back in single precision after adding the step.
template <typename Body>
void countingLoop(float start, float limit, float step, Body&& body) {
    for (float counter = start; !(counter > limit); counter = counter + step) {
        body(counter);
    }
}

}  // namespace bigdeal
