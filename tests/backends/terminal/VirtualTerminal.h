// A small model of a terminal screen for the tests: it understands the sequences the painter
// writes (cursor position, clear, reset, underline, 24-bit colours) and refuses every other one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/CellPicture.h"

namespace bigdeal {

/// How the terminal erases: in the background colour in force (terminfo's `bce`, as xterm), or
/// in its own colours (as GNU screen).
enum class Erase { InCurrentColours, InDefaultColours };

class VirtualTerminal {
  public:
    VirtualTerminal(int columns, int rows, Erase erase = Erase::InCurrentColours);

    /// Applies the bytes as a terminal would; false at the first sequence it does not know.
    bool apply(std::string_view bytes);

    /// The cell at the 1-based row and column.
    const TerminalCell& at(int row, int column) const;
    /// True when the cell still has the terminal's own colours (nothing painted on it).
    bool untouched(int row, int column) const;
    /// The characters of a row as UTF-8.
    std::string rowText(int row) const;

  private:
    struct Cell {
        TerminalCell look;
        bool painted = false;
    };
    bool applySgr(std::string_view parameters);
    void put(char32_t character);

    int columns_;
    int rows_;
    Erase erase_;
    std::vector<Cell> cells_;
    int row_ = 1;
    int column_ = 1;
    std::optional<Rgb> foreground_;
    std::optional<Rgb> background_;
    bool underline_ = false;
};

}  // namespace bigdeal
