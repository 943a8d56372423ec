// How soon the terminal tests expect the program to be gone once its terminal goes away.
#pragma once

#include <chrono>

#include "support/TimeLimits.h"

namespace bigdeal::testing {

inline const std::chrono::milliseconds terminalLostLimit = endLimit();

}  // namespace bigdeal::testing
