// The terminal host as a module of its own, loaded by the program only when a terminal is
// wanted, so that every other run maps neither libchafa nor the GLib and PCRE2 under it.
#pragma once

#include <memory>
#include <string>

#include "backends/loader/HostModule.h"
#include "backends/terminal/TerminalHost.h"

namespace bigdeal::terminal {

/// What the module hands the program: the terminal host's opening function.
using OpenTerminalHost = std::unique_ptr<Host> (*)(TerminalDrawing drawing, std::string& error);

/// The one name the module exports, a constant of type OpenTerminalHost.
inline constexpr const char* kModuleEntryName = "bigdeal_terminal_module_entry";

}  // namespace bigdeal::terminal
