#include "support/ScreenText.h"

#include "console/CellReader.h"
#include "console/Cp437.h"

namespace bigdeal::support {

std::string screenRow(const Console& console, int row) {
    const ModeInfo& info = *console.display().info;
    const auto cells =
        readCells(console.display().pixels, info.columns, info.rows, info.cellHeightPixels);
    std::string line;
    for (int column = 0; column < info.columns; ++column) {
        appendUtf8(line,
                   cells[static_cast<std::size_t>((row - 1) * info.columns + column)].character);
    }
    return line;
}

}  // namespace bigdeal::support
