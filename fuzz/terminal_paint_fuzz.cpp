// The terminal painting of one picture after another: what the painter writes to turn the first
// into the second leaves the terminal showing what painting the second on a fresh terminal
// shows, for any pictures, terminal sizes (too small ones included) and changes between them.
// Only the changed cells are written the second time, so this checks what the painter keeps
// of the terminal's state: the cursor, the colours and underline in force, what it shows.
//
// The first byte chooses the terminal's size, the pictures' width (40 or 80 columns, as the
// modes have) and whether the terminal is forgotten between the two paintings (as after a
// resize); the second how many of the following bytes make the first picture, a byte a cell,
// repeated over the grid; the rest change the second picture, three bytes a change: the cell's
// number (two bytes) and its new look.
#include <array>
#include <cstddef>
#include <cstdint>

#include "backends/terminal/ScreenPainter.h"
#include "backends/terminal/VirtualTerminal.h"
#include "common/Require.h"

namespace {

using bigdeal::CellPicture;
using bigdeal::Rgb;
using bigdeal::TerminalCell;
using bigdeal::TerminalSize;
using bigdeal::fuzzing::require;

/// Terminals of the smallest size, of odd sizes that centre unevenly, large, and too small.
constexpr std::array<TerminalSize, 4> kTerminalSizes = {{
    {80, 25},
    {81, 26},
    {132, 43},
    {79, 25},
}};

/// Blanks, letters, glyphs beyond ASCII and the block characters of picture cells.
constexpr std::array<char32_t, 8> kCharacters = {U' ',      U'A',      U'z',      U'\u00e4',
                                                 U'\u2580', U'\u2584', U'\u2588', U'\u258c'};

constexpr std::array<Rgb, 4> kColours = {{
    {0, 0, 0},
    {170, 0, 0},
    {85, 255, 255},
    {255, 255, 255},
}};

/// A byte as a cell: the character from its low three bits, then the foreground, the
/// background and underline.
TerminalCell cellOf(std::uint8_t look) {
    return {kCharacters[look & 7u], kColours[(look >> 3) & 3u], kColours[(look >> 5) & 3u],
            (look & 0x80u) != 0};
}

/// How the cell looks: a full block is a blank in its colour, and a blank without underline
/// shows no foreground, which the painter may leave as it was.
TerminalCell lookOf(TerminalCell cell) {
    if (cell.character == U'\u2588') {
        cell.character = U' ';
        cell.background = cell.foreground;
    }
    if (cell.character == U' ' && !cell.underline) {
        cell.foreground = cell.background;
    }
    return cell;
}

/// Every cell of the two terminals looks the same.
bool sameScreens(const bigdeal::VirtualTerminal& a, const bigdeal::VirtualTerminal& b,
                 TerminalSize size) {
    for (int row = 1; row <= size.rows; ++row) {
        for (int column = 1; column <= size.columns; ++column) {
            if (a.untouched(row, column) != b.untouched(row, column) ||
                (!a.untouched(row, column) &&
                 !(lookOf(a.at(row, column)) == lookOf(b.at(row, column))))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const TerminalSize terminal = kTerminalSizes[data[0] & 3u];
    const bool forget = (data[0] & 8u) != 0;
    CellPicture first;
    first.columns = (data[0] & 4u) != 0 ? 80 : 40;
    first.rows = 25;
    const std::size_t patternSize = std::min<std::size_t>(data[1] % 32u + 1u, size - 2);
    const auto cellCount = static_cast<std::size_t>(first.columns * first.rows);
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        first.cells.push_back(cellOf(data[2 + cell % patternSize]));
    }
    CellPicture second = first;
    for (std::size_t at = 2 + patternSize; at + 3 <= size; at += 3) {
        const std::size_t cell = (std::size_t{data[at]} << 8 | data[at + 1]) % cellCount;
        second.cells[cell] = cellOf(data[at + 2]);
    }

    bigdeal::ScreenPainter painter(bigdeal::ColourDepth::TrueColour);
    bigdeal::VirtualTerminal shown(terminal.columns, terminal.rows);
    require(shown.apply(painter.paint(first, terminal)));
    if (forget) {
        painter.forget();
    }
    require(shown.apply(painter.paint(second, terminal)));

    bigdeal::ScreenPainter freshPainter(bigdeal::ColourDepth::TrueColour);
    bigdeal::VirtualTerminal fresh(terminal.columns, terminal.rows);
    require(fresh.apply(freshPainter.paint(second, terminal)));
    require(sameScreens(shown, fresh, terminal));
    return 0;
}
