// Reads the console's text grid, or a presented frame's, for assertions.
#pragma once

#include <string>
#include <vector>

#include "console/Console.h"
#include "host/Frame.h"

namespace bigdeal::support {

/// Text row `row` (from 1) of the screen as UTF-8, as many characters as the mode has columns.
std::string screenRow(const Console& console, int row);

/// The rows of a frame's cell readings as UTF-8 lines, trailing blanks kept.
std::vector<std::string> screenLines(const Frame& frame);

}  // namespace bigdeal::support
