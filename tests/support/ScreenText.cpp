/*
 * Turns grids of character cells into UTF-8 lines, one character a column: the console's cells are
 * read from its pixels at each call, a frame's are taken as it carries them.
 */
#include "support/ScreenText.h"

#include "console/CellReader.h"
#include "pc/Cp437.h"

namespace bigdeal::support {

std::string screenRow(const Console& console, int row) {
    const ModeInfo& info = *console.display().info;
    const auto cells =
        readCells(console.display().pixels, info.columns, info.rows, info.cellHeightPixels);
    std::string line;
    for (int column = 0; column < info.columns; ++column) {
        // Rows count from 1 but cells from 0: with 80 columns, row 2 starts at cell 80. The row
        // must lie within the mode's rows.
        appendUtf8(line,
                   cells[static_cast<std::size_t>((row - 1) * info.columns + column)].character);
    }
    return line;
}

std::vector<std::string> screenLines(const Frame& frame) {
    std::vector<std::string> lines;
    for (int row = 0; row < frame.rows; ++row) {
        std::string line;
        for (int column = 0; column < frame.columns; ++column) {
            const auto index = static_cast<std::size_t>(row * frame.columns + column);
            appendUtf8(line, frame.cells[index].character);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace bigdeal::support
