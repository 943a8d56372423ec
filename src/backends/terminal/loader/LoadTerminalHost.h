// The terminal host as the program opens it: from the terminal module, loaded only then, so
// that a game in the window or headless never loads the terminal's libraries.
#pragma once

#include <memory>
#include <string>

#include "backends/terminal/TerminalHost.h"
#include "host/Host.h"

namespace bigdeal {

/// The terminal module's host, drawing as asked; nullptr and a one-line message in `error`
/// when the module cannot be loaded or standard output is not a terminal.
std::unique_ptr<Host> loadTerminalHost(TerminalDrawing drawing, std::string& error);

}  // namespace bigdeal
