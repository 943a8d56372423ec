// Whether a desktop can be reached at all, told from the environment alone: the program asks
// before it loads the window module, and the window host before it asks SDL.
#pragma once

#include <cstdlib>

namespace bigdeal::window {

inline constexpr const char* kNoDisplayMessage =
    "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY "
    "are not set); run on a desktop, or play with --terminal";

inline bool isSetInEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

/// False when none of the variables that lead to a desktop is set: asking SDL then would only
/// add the complaints of the display libraries it tries.
inline bool mayReachDesktop() {
    return isSetInEnvironment("SDL_VIDEODRIVER") || isSetInEnvironment("DISPLAY") ||
           isSetInEnvironment("WAYLAND_DISPLAY");
}

}  // namespace bigdeal::window
