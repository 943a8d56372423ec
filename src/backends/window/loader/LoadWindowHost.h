// The window host as the program opens it: from the window module, loaded only then, so that
// a game in the terminal or headless never loads SDL.
#pragma once

#include <memory>
#include <string>

#include "backends/window/WindowHost.h"
#include "host/Host.h"

namespace bigdeal {

/// The window module's host, with the options asked for; nullptr and a one-line message in
/// `error` when no desktop can be reached, the module cannot be loaded or no window can be
/// opened.
std::unique_ptr<Host> loadWindowHost(const WindowOptions& options, std::string& error);

}  // namespace bigdeal
