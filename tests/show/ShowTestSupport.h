// What the tests of the show phases share: the screens the console presented while the phase
// waited.
#pragma once

#include <string>
#include <vector>

#include "console/Console.h"
#include "support/Keys.h"
#include "support/ScreenText.h"
#include "support/ScriptedHost.h"

namespace bigdeal::support {

/// The character that the cell at row and column (from 1) of a presented screen reads as.
inline char32_t cellAt(const PresentedFrame& shown, int row, int column) {
    const auto index = static_cast<std::size_t>((row - 1) * shown.frame.columns + column - 1);
    return shown.cells.at(index).character;
}

/// The digit that the cell shows, or −1 for any other character.
inline int digitAt(const PresentedFrame& shown, int row, int column) {
    const char32_t c = cellAt(shown, row, column);
    return c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : -1;
}

/// Text row `row` (from 1) of a presented screen as UTF-8, trailing blanks removed.
inline std::string rowOf(const PresentedFrame& shown, int row) {
    std::string line = screenLines(shown.frame).at(static_cast<std::size_t>(row - 1));
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

/// The screens presented for one kind of wait, in order.
inline std::vector<const PresentedFrame*> framesOf(const ScriptedHost& host, WaitKind wait) {
    std::vector<const PresentedFrame*> frames;
    for (const PresentedFrame& shown : host.frames) {
        if (shown.frame.wait == wait) {
            frames.push_back(&shown);
        }
    }
    return frames;
}

}  // namespace bigdeal::support
