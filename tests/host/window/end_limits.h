// How soon the window tests expect the program to end once it is asked to.
#pragma once

#include <chrono>

namespace bigdeal::testing {

/// From the request to the window's going away: the program has ended the show and let go
/// of the display.
inline constexpr std::chrono::milliseconds windowGoneLimit{1000};

/// From the request to the program's exit. The sanitizers' build checks the whole heap for
/// leaks as the program exits, which takes seconds of its own on a busy machine; there the
/// window's going away is the program's end that the second holds it to.
#ifdef BIGDEAL_SANITIZED
inline constexpr std::chrono::milliseconds exitLimit{10000};
#else
inline constexpr std::chrono::milliseconds exitLimit{1000};
#endif

}  // namespace bigdeal::testing
