// How soon the terminal tests expect the program to be gone once its terminal goes away.
#pragma once

#include <chrono>

namespace bigdeal::testing {

/// A second; the sanitizers' build checks the whole heap for leaks as the program exits, which
/// takes seconds of its own on a busy machine.
#ifdef BIGDEAL_SANITIZED
inline constexpr std::chrono::milliseconds terminalLostLimit{10000};
#else
inline constexpr std::chrono::milliseconds terminalLostLimit{1000};
#endif

}  // namespace bigdeal::testing
