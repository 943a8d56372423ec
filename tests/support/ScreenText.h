// Reads the console's text grid for assertions.
#pragma once

#include <string>

#include "console/Console.h"

namespace bigdeal::support {

/// Text row `row` (from 1) of the screen as UTF-8, as many characters as the mode has columns.
std::string screenRow(const Console& console, int row);

}  // namespace bigdeal::support
