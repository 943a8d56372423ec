// The window host as a module of its own, loaded by the program only when a window is wanted,
// so that every other run maps neither SDL nor the display libraries under it.
#pragma once

#include <memory>
#include <string>

#include "backends/loader/HostModule.h"
#include "backends/window/WindowHost.h"

namespace bigdeal::window {

/// What the module hands the program: the window host's opening function.
using OpenWindowHost = std::unique_ptr<Host> (*)(const WindowOptions& options, std::string& error);

/// The one name the module exports, a constant of type OpenWindowHost.
inline constexpr const char* kModuleEntryName = "bigdeal_window_module_entry";

}  // namespace bigdeal::window
