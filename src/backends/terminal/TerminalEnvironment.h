// What the environment says about the terminal: the colours it shows, how long a lone Esc
// waits, and the graphics protocol it speaks.
#pragma once

#include <chrono>

namespace bigdeal {

/// How the terminal takes colours: 24-bit, the 256 colours of xterm, or the 16 standard
/// colours that every colour terminal knows.
enum class ColourDepth { TrueColour, Palette256, Standard16 };

/// True colour when COLORTERM says so, else 256 colours when TERM names a 256-colour terminal,
/// else the 16 standard colours. Either may be nullptr (unset).
ColourDepth colourDepthOf(const char* colorTerm, const char* term);

/// The curses convention: ESCDELAY (nullptr when unset) gives the milliseconds a lone Esc
/// waits for the rest of a sequence; 100 when it is unset or not a whole number.
std::chrono::milliseconds escapeDelayOf(const char* escDelay);

/// A way of drawing pixels in the terminal.
enum class GraphicsProtocol { None, Kitty, Sixel };

/// The protocol that libchafa's terminal database finds for the environment (a
/// null-terminated list of NAME=value texts); kitty's is preferred to sixels.
GraphicsProtocol graphicsProtocolOf(char** environment);

}  // namespace bigdeal
