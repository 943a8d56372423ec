// Paints cell pictures on a text terminal with ANSI sequences, writing only the cells that
// changed since the last painting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/CellPicture.h"
#include "backends/terminal/TerminalEnvironment.h"

namespace bigdeal {

/// The size of the terminal in cells.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

/// A cell of the terminal, 1-based.
struct TerminalPosition {
    int row = 0;
    int column = 0;
    friend bool operator==(const TerminalPosition&, const TerminalPosition&) = default;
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

    /// The cells, 1-based, that the last painting wrote; with `clearedAll`, every cell.
    const std::vector<TerminalPosition>& painted() const { return painted_; }
    bool clearedAll() const { return clearedAll_; }

    /// True when the last painting asked to enlarge the terminal instead.
    bool showsEnlargeRequest() const { return known_ && showingRequest_; }

    /// What the terminal shows is unknown (it was resized, resumed or cleared): the next
    /// painting clears it and draws every cell.
    void forget() { known_ = false; }

  private:
    std::string paintEnlargeRequest(TerminalSize size);
    /// Appends blanks, in the colours in force, over every cell beside the picture whose top
    /// left cell is at `corner`.
    static void appendMargins(std::string& out, TerminalSize size, TerminalPosition corner,
                              const CellPicture& picture);
    void appendAttributes(std::string& out, const TerminalCell& cell);
    /// Appends the parameters that select the colour as foreground (`background` false) or
    /// background.
    void appendColour(std::string& out, bool background, Rgb colour) const;

    ColourDepth depth_;
    bool known_ = false;  ///< `shown_` and `shownSize_` are what the terminal shows
    bool showingRequest_ = false;
    TerminalSize shownSize_{};
    CellPicture shown_;
    std::optional<Rgb> foreground_;  ///< the colours in force; nullopt: the terminal's own
    std::optional<Rgb> background_;
    bool underline_ = false;  ///< the attribute in force
    std::vector<TerminalPosition> painted_;
    bool clearedAll_ = false;
};

/// The xterm 256-colour number nearest to the colour, from the colour cube and the grey ramp.
int nearestPaletteColour(Rgb colour);

/// The number, 0 to 15 in the ANSI order (black, red, green, yellow, blue, magenta, cyan,
/// white, then the bright ones), of the standard colour nearest to the colour. The 16 colours
/// of the EGA palette map onto them one to one.
int nearestStandardColour(Rgb colour);

}  // namespace bigdeal
