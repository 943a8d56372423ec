// Hands the screen to the host before every wait and at the end.
#include <cstdint>
#include <cstring>
#include <utility>

#include "console/CellReader.h"
#include "console/Console.h"

namespace bigdeal {

void Console::present(WaitKind wait, char awaitedKey, const EditCursor& cursor) {
    if (wait == WaitKind::Edit && !host_.wantsEditFrames()) {
        return;
    }
    const ModeInfo& info = *display_.info;
    std::vector<CellReading> cells;
    if (host_.wantsCellReadings()) {
        // The readings say what the cell under the cursor holds, so that a host can show it.
        const bool cursorShown = cursor.row != 0;
        if (cursorShown) {
            invertEditCursor(cursor);
        }
        cells = readCells(display_.pixels, info.columns, info.rows, info.cellHeightPixels);
        if (cursorShown) {
            invertEditCursor(cursor);
        }
    }
    Frame frame;
    frame.modeNumber = static_cast<int>(info.mode);
    frame.widthPixels = info.widthPixels;
    frame.heightPixels = info.heightPixels;
    frame.columns = info.columns;
    frame.rows = info.rows;
    frame.cellHeightPixels = info.cellHeightPixels;
    frame.pixels = std::as_const(display_.pixels).pixels();
    frame.palette = paletteRgb(info);
    frame.cursorRow = display_.cursorRow;
    frame.cursorColumn = display_.cursorColumn;
    frame.wait = wait;
    frame.awaitedKey = awaitedKey;
    frame.editCursor = cursor;
    frame.cells = cells;
    frame.writtenRows = display_.writtenRows;
    // Each wait tells what was written since the one before it.
    if (wait != WaitKind::Edit) {
        display_.writtenRows = 0;
    }
    host_.present(frame);
}

void Console::invertEditCursor(const EditCursor& cursor) {
    const int height = display_.info->cellHeightPixels;
    const int top = height * (cursor.row - 1);
    const int left = 8 * (cursor.column - 1);
    // The cell's eight pixels of a row at once.
    const std::uint64_t colour = 0x0101010101010101ULL * cursor.colour;
    for (int y = top + (cursor.insertMode ? height / 2 : 0); y < top + height; ++y) {
        std::uint8_t* row = &display_.pixels.at(left, y);
        std::uint64_t pixels = 0;
        std::memcpy(&pixels, row, sizeof pixels);
        pixels ^= colour;
        std::memcpy(row, &pixels, sizeof pixels);
    }
}

}  // namespace bigdeal
