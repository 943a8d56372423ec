// The terminal host: the console played in a text terminal on standard output, one terminal
// cell per text cell, keys read from the terminal in raw mode.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"

namespace bigdeal {

/// What the terminal draws.
enum class TerminalDrawing {
    Picture,   ///< the whole picture: text in its colours, pictures as block symbols or pixels
    TextOnly,  ///< the text alone, for a screen reader or a braille display
};

/// The terminal host on standard output; nullptr and a one-line message in `error` when
/// standard output is not a terminal.
std::unique_ptr<Host> openTerminalHost(TerminalDrawing drawing, std::string& error);

}  // namespace bigdeal
