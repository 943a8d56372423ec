// The sequence that moves the terminal's cursor, which every painter writes.
#pragma once

#include <string>

namespace bigdeal {

/// Appends the move of the cursor to `row` and `column`, both from 1.
inline void appendCursorMove(std::string& out, int row, int column) {
    out += "\x1b[";
    out += std::to_string(row);
    out += ';';
    out += std::to_string(column);
    out += 'H';
}

}  // namespace bigdeal
