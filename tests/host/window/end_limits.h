// How soon the window tests expect the program to end once it is asked to.
#pragma once

#include <chrono>

#include "support/TimeLimits.h"

namespace bigdeal::testing {

/// From the request to the window's going away: the program has ended the show and let go
/// of the display.
inline const std::chrono::milliseconds windowGoneLimit = endLimit();

/// From the request to the program's exit.
inline const std::chrono::milliseconds exitLimit = endLimit();

}  // namespace bigdeal::testing
