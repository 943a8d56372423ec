// The picture as a text terminal shows it: one terminal cell per text cell, either the glyph
// as a character in its colour, or a half block in the main colours of the cell's two halves.
#pragma once

#include <vector>

#include "host/Frame.h"

namespace bigdeal {

/// One terminal cell: a character with its foreground and background colour.
struct TerminalCell {
    char32_t character = U' ';
    Rgb foreground{};
    Rgb background{};
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

/// The cells of the text grid, row-major.
struct CellPicture {
    int columns = 0;
    int rows = 0;
    std::vector<TerminalCell> cells;
    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

/// The upper half block that shows a cell's two halves in two colours.
inline constexpr char32_t kUpperHalfBlock = U'\u2580';

/// The terminal cells of the frame: blanks and glyphs on colour 0, any other cell a half
/// block with the most frequent colour of its upper half over that of its lower half (a cell
/// of one colour as a blank in that colour).
CellPicture pictureOf(const Frame& frame);

}  // namespace bigdeal
