// The terminal host: the console played in a text terminal on standard output, one terminal
// cell per text cell, keys read from the terminal in raw mode.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"

namespace bigdeal {

/// The terminal host on standard output; nullptr and a one-line message in `error` when
/// standard output is not a terminal.
std::unique_ptr<Host> openTerminalHost(std::string& error);

}  // namespace bigdeal
