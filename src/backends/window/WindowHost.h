// The window backend: the console shown in an SDL window on the desktop, keys read from it.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"

namespace bigdeal {

/// The window host; nullptr and a one-line message in `error` when no display can be opened.
/// The window module defines it on SDL; the program's definition loads that module first.
std::unique_ptr<Host> openWindowHost(std::string& error);

}  // namespace bigdeal
