// Paints cell pictures on a text terminal with ANSI sequences, writing only the cells that
// changed since the last painting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/CellPicture.h"

namespace bigdeal {

/// How the terminal takes colours: 24-bit, or the 256 colours of xterm.
enum class ColourDepth { TrueColour, Palette256 };

/// True colour when COLORTERM (nullptr when unset) announces it, else 256 colours.
ColourDepth colourDepthFromColorTerm(const char* colorTerm);

/// The size of the terminal in cells.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

/// The smallest terminal that shows every mode: 80 columns, 25 rows.
inline constexpr TerminalSize kSmallestTerminal{80, 25};

/// Knows what the terminal shows and writes the difference to the next picture.
class ScreenPainter {
  public:
    explicit ScreenPainter(ColourDepth depth) : depth_(depth) {}

    /// The bytes that turn what the terminal shows into the picture, centred in a terminal
    /// of `size`; a terminal too small gets a request to enlarge it instead.
    std::string paint(const CellPicture& picture, TerminalSize size);

    /// What the terminal shows is unknown (it was resized, resumed or cleared): the next
    /// painting clears it and draws every cell.
    void forget() { known_ = false; }

  private:
    std::string paintEnlargeRequest(TerminalSize size);
    void appendColours(std::string& out, const TerminalCell& cell);
    void appendColour(std::string& out, std::string_view layer, Rgb colour) const;

    ColourDepth depth_;
    bool known_ = false;  ///< `shown_` and `shownSize_` are what the terminal shows
    bool showingRequest_ = false;
    TerminalSize shownSize_{};
    CellPicture shown_;
    std::optional<Rgb> foreground_;  ///< the colours in force; nullopt: the terminal's own
    std::optional<Rgb> background_;
};

/// The xterm 256-colour number nearest to the colour, from the colour cube and the grey ramp.
int nearestPaletteColour(Rgb colour);

}  // namespace bigdeal
