// The terminal host as a module of its own, loaded by the program only when a terminal is
// wanted, so that every other run maps neither libchafa nor the GLib and PCRE2 under it.
#pragma once

#include "backends/loader/HostModule.h"

namespace bigdeal::terminal {

/// The one name the module exports, a constant of type OpenHost.
inline constexpr const char* moduleEntryName = "bigdeal_terminal_module_entry";

}  // namespace bigdeal::terminal
