// Hands the screen to the host before every wait and at the end.
#include "console/CellReader.h"
#include "console/Console.h"

namespace bigdeal {

void Console::present(WaitKind wait, char awaitedKey) {
    if (wait == WaitKind::Edit && !host_.wantsEditFrames()) {
        return;
    }
    const ModeInfo& info = *display_.info;
    const std::vector<CellReading> cells =
        host_.wantsCellReadings()
            ? readCells(display_.pixels, info.columns, info.rows, info.cellHeightPixels)
            : std::vector<CellReading>{};
    Frame frame;
    frame.modeNumber = static_cast<int>(info.mode);
    frame.widthPixels = info.widthPixels;
    frame.heightPixels = info.heightPixels;
    frame.columns = info.columns;
    frame.rows = info.rows;
    frame.cellHeightPixels = info.cellHeightPixels;
    frame.pixels = display_.pixels.pixels();
    frame.palette = paletteRgb(info);
    frame.cursorRow = display_.cursorRow;
    frame.cursorColumn = display_.cursorColumn;
    frame.wait = wait;
    frame.awaitedKey = awaitedKey;
    frame.cells = cells;
    host_.present(frame);
}

}  // namespace bigdeal
