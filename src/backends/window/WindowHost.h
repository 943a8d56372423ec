// The window backend: the console shown in an SDL window on the desktop, keys read from it.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"

namespace bigdeal {

/// The window host on SDL, which the window module hands to the program; nullptr and a one-line
/// message in `error` when no display can be opened.
std::unique_ptr<Host> openWindowHost(std::string& error);

}  // namespace bigdeal
