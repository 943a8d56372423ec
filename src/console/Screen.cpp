// Display modes and text output: mode switches, the clear, the cursor, the fit check, the
// wrap at the margin and the scroll of the text window.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "console/Console.h"
#include "console/Font.h"

namespace bigdeal {

Console::Console(Host& host) : host_(host) {
    resetDrawingState();
}

void Console::selectMode(int mode) {
    if (!isGraphicsModeNumber(mode)) {
        raiseRuntimeError(RuntimeError::IllegalFunctionCall, "selectMode");
    }
    const auto requested = static_cast<ScreenMode>(mode);
    if (display_.info->mode != requested) {
        enterMode(requested);
    }
}

void Console::enterMode(ScreenMode mode) {
    const ModeInfo& info = modeInfo(mode);
    display_.info = &info;
    display_.pixels.reset(info.widthPixels, info.heightPixels);
    display_.textColour = info.textColour;
    display_.textWindowTop = 1;
    display_.textWindowBottom = info.rows - 1;
    display_.cursorRow = 1;
    display_.cursorColumn = 1;
    display_.drawingArea = {{0, 0}, {info.widthPixels - 1, info.heightPixels - 1}};
    display_.writtenRows = 0;
    resetDrawingState();
}

void Console::resetDrawingState() {
    display_.lastPoint = {display_.info->widthPixels / 2, display_.info->heightPixels / 2};
}

void Console::clearScreen() {
    display_.pixels.clear();
    display_.cursorRow = 1;
    display_.cursorColumn = 1;
    display_.writtenRows = 0;
    resetDrawingState();
}

void Console::setCursor(int row, int column) {
    const bool rowInBounds = (row >= display_.textWindowTop && row <= display_.textWindowBottom) ||
                             row == display_.info->rows;
    if (!rowInBounds || column < 1 || column > display_.info->columns) {
        raiseRuntimeError(RuntimeError::IllegalFunctionCall, "setCursor");
    }
    display_.cursorRow = row;
    display_.cursorColumn = column;
}

namespace {

// The table is copied to memory as it stands, so its lowest byte is the leftmost pixel.
static_assert(std::endian::native == std::endian::little);

// Each glyph row byte spread to eight pixel bytes of 0 or 1, leftmost pixel first.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
    std::array<std::uint64_t, 256> table{};
    for (std::size_t bits = 0; bits < 256; ++bits) {
        for (std::size_t x = 0; x < 8; ++x) {
            table[bits] |= std::uint64_t{(bits >> (7 - x)) & 1} << (8 * x);
        }
    }
    return table;
}();

}  // namespace

void Console::writeCharacter(std::uint8_t code) {
    const ModeInfo& info = *display_.info;
    if (display_.cursorColumn > info.columns) {
        lineEnd();
    }
    const int cellHeight = info.cellHeightPixels;
    const auto glyph = glyphRows(code, cellHeight);
    // The glyph's pixels take the text colour, every other pixel of the cell colour 0.
    const std::uint64_t colour = display_.textColour;
    std::uint8_t* row =
        &display_.pixels.at(8 * (display_.cursorColumn - 1), cellHeight * (display_.cursorRow - 1));
    const auto stride = static_cast<std::size_t>(display_.pixels.width());
    for (const std::uint8_t bits : glyph) {
        const std::uint64_t pixels = kSpreadBits[bits] * colour;
        std::memcpy(row, &pixels, sizeof pixels);
        row += stride;
    }
    ++display_.cursorColumn;
    display_.writtenRows |= 1u << (display_.cursorRow - 1);
}

void Console::writeText(const Text& text) {
    for (const char c : text) {
        writeCharacter(static_cast<std::uint8_t>(c));
    }
}

void Console::printText(const Text& text, bool withLineEnd) {
    const int free = display_.info->columns - display_.cursorColumn + 1;
    if (static_cast<int>(text.size()) > free && display_.cursorColumn != 1) {
        lineEnd();
    }
    writeText(text);
    if (withLineEnd) {
        lineEnd();
    }
}

void Console::printInteger(std::int16_t value, bool withLineEnd) {
    Text item = value < 0 ? "-" : " ";
    // Widened first, so that −32768 has a magnitude.
    item += std::to_string(value < 0 ? -static_cast<int>(value) : static_cast<int>(value));
    item += ' ';
    printText(item, withLineEnd);
}

void Console::lineEnd() {
    // Row 25 lies below the text window; a line end there acts as on the window's last row.
    const int row = std::min(display_.cursorRow, display_.textWindowBottom);
    if (row == display_.textWindowBottom) {
        scrollTextWindow();
        display_.cursorRow = display_.textWindowBottom;
    } else {
        display_.cursorRow = row + 1;
    }
    display_.cursorColumn = 1;
}

void Console::scrollTextWindow() {
    const auto cellHeight = static_cast<std::size_t>(display_.info->cellHeightPixels);
    const auto width = static_cast<std::size_t>(display_.pixels.width());
    const auto rowBytes = cellHeight * width;
    const auto top = static_cast<std::size_t>(display_.textWindowTop - 1) * rowBytes;
    const auto bottom = static_cast<std::size_t>(display_.textWindowBottom) * rowBytes;
    std::uint8_t* pixels = display_.pixels.pixels().data();
    // A text row at a time, each onto the one above it: the two never overlap, so the copy
    // needs no care for the direction (which costs a byte loop in the sanitizers' build).
    for (std::size_t row = top; row + rowBytes < bottom; row += rowBytes) {
        std::memcpy(pixels + row, pixels + row + rowBytes, rowBytes);
    }
    std::memset(pixels + bottom - rowBytes, 0, rowBytes);
    // The marks of the rows written move up with them; the blank bottom row holds nothing.
    const int topBit = display_.textWindowTop - 1;
    const int bottomBit = display_.textWindowBottom - 1;
    const std::uint32_t window = ((2u << bottomBit) - 1) & ~((1u << topBit) - 1);
    const std::uint32_t moved = (display_.writtenRows >> 1) & window & ~(1u << bottomBit);
    display_.writtenRows = (display_.writtenRows & ~window) | moved;
}

}  // namespace bigdeal
