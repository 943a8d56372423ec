// The picture as a text terminal shows it: one terminal cell per text cell, either the glyph
// as a character in its colour, or a block character in the two colours that best match the
// cell's pixels; the line editor's cursor shows the character under it.
#pragma once

#include <vector>

#include "backends/terminal/BlockSymbols.h"
#include "host/Frame.h"

namespace bigdeal {

/// One terminal cell: a character with its foreground and background colour.
struct TerminalCell {
    char32_t character = U' ';
    Rgb foreground{};
    Rgb background{};
    bool underline = false;
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

/// The cells of the text grid, row-major.
struct CellPicture {
    int columns = 0;
    int rows = 0;
    std::vector<TerminalCell> cells;
    Rgb border{};  ///< the screen's colour 0, for the cells beside the grid
    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

/// The terminal cells of the frame. Blanks and glyphs stand on colour 0, but the full block
/// glyph, which is a blank in its colour. Every other cell is a block cell from `blocks`. The
/// line editor's cursor shows its cell's character in reverse video in overtype mode (the
/// colours of the inverted pixels), underlined in insert mode.
CellPicture pictureOf(const Frame& frame, BlockSymbols& blocks);

}  // namespace bigdeal
