// The window host as a module of its own, loaded by the program only when a window is wanted,
// so that every other run maps neither SDL nor the display libraries under it.
#pragma once

#include "backends/loader/HostModule.h"

namespace bigdeal::window {

/// The one name the module exports, a constant of type OpenHost.
inline constexpr const char* moduleEntryName = "bigdeal_window_module_entry";

}  // namespace bigdeal::window
