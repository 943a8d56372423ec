/*
 * Interprets a byte string as terminal output and keeps the resulting grid of cells for tests to
 * inspect. apply() splits the bytes into characters, which put() writes at the cursor, and escape
 * sequences, which change the colours, the cursor or the whole grid. Cursor, colours and underline
 * persist between calls, so output may be applied in several pieces, as long as no piece ends
 * inside a sequence.
 */
#include "VirtualTerminal.h"

#include <charconv>

#include "pc/Cp437.h"

namespace bigdeal {

namespace {

// An empty field counts as 0, since from_chars leaves the value alone when it finds no digits: ""
// gives {0} and "5;" gives {5, 0}. The loop condition uses <= so that an empty last field is still
// read.
std::vector<int> numbersOf(std::string_view parameters) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= parameters.size()) {
        std::size_t end = parameters.find(';', start);
        if (end == std::string_view::npos) {
            end = parameters.size();
        }
        int value = 0;
        std::from_chars(parameters.data() + start, parameters.data() + end, value);
        numbers.push_back(value);
        start = end + 1;
    }
    return numbers;
}

}  // namespace

VirtualTerminal::VirtualTerminal(int columns, int rows, Erase erase)
    : columns_(columns),
      rows_(rows),
      erase_(erase),
      cells_(static_cast<std::size_t>(columns * rows)) {}

// Cells lie row by row: with 80 columns, row 2, column 3 is index 82. The position is not checked,
// so callers must stay within the grid.
const TerminalCell& VirtualTerminal::at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)].look;
}

bool VirtualTerminal::untouched(int row, int column) const {
    return !cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)].painted;
}

std::string VirtualTerminal::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) {
        appendUtf8(text, at(row, column).character);
    }
    return text;
}

// Numbers take effect from left to right, and those before a refused one stay in force. Empty
// parameters read as 0 and therefore reset.
bool VirtualTerminal::applySgr(std::string_view parameters) {
    const std::vector<int> numbers = numbersOf(parameters);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == 0) {
            foreground_.reset();
            background_.reset();
            underline_ = false;
        } else if (numbers[i] == 4 || numbers[i] == 24) {
            underline_ = numbers[i] == 4;
        } else if ((numbers[i] == 38 || numbers[i] == 48) && i + 4 < numbers.size() &&
                   numbers[i + 1] == 2) {
            const Rgb colour{static_cast<std::uint8_t>(numbers[i + 2]),
                             static_cast<std::uint8_t>(numbers[i + 3]),
                             static_cast<std::uint8_t>(numbers[i + 4])};
            (numbers[i] == 38 ? foreground_ : background_) = colour;
            // Skips the rest of the colour: for "38;2;10;20;30" i goes from 0 to 4, and the loop's
            // own step ends it.
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Nothing wraps or scrolls. After the last column the cursor stands one past the edge, and further
// characters are dropped until it is moved.
void VirtualTerminal::put(char32_t character) {
    if (row_ < 1 || row_ > rows_ || column_ < 1 || column_ > columns_) {
        return;
    }
    Cell& cell = cells_[static_cast<std::size_t>((row_ - 1) * columns_ + column_ - 1)];
    cell.look.character = character;
    // A cell painted without a colour keeps a marker that no picture uses.
    cell.look.foreground = foreground_.value_or(Rgb{1, 2, 3});
    cell.look.background = background_.value_or(Rgb{4, 5, 6});
    cell.look.underline = underline_;
    // A character written with neither colour set leaves the cell untouched in the sense of
    // untouched(), even if it was painted before.
    cell.painted = foreground_.has_value() || background_.has_value();
    ++column_;
}

// Works in one pass without rollback: when it returns false, everything before the refused
// sequence has already changed the screen.
bool VirtualTerminal::apply(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (bytes[pos] != '\x1b') {
            // decodeUtf8 has to move pos past the character, as nothing else in this branch does.
            const auto character = decodeUtf8(bytes, pos);
            if (!character) {
                return false;
            }
            put(*character);
            continue;
        }
        if (pos + 1 >= bytes.size() || bytes[pos + 1] != '[') {
            return false;
        }
        std::size_t end = pos + 2;
        // Only digits and semicolons are parameters, so a private sequence such as "[?25l" stops
        // at the "?" and is refused as an unknown final byte.
        while (end < bytes.size() &&
               ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
            ++end;
        }
        if (end >= bytes.size()) {
            return false;
        }
        const std::string_view parameters = bytes.substr(pos + 2, end - pos - 2);
        switch (bytes[end]) {
            case 'm':
                if (!applySgr(parameters)) {
                    return false;
                }
                break;
            case 'H': {
                const std::vector<int> numbers = numbersOf(parameters);
                // Both coordinates must be given: a bare "H" yields one number and is refused. A
                // position off the grid is accepted, and put() then drops what is written there.
                if (numbers.size() != 2) {
                    return false;
                }
                row_ = numbers[0];
                column_ = numbers[1];
                break;
            }
            case 'J':
                if (parameters != "2") {
                    return false;
                }
                // Clearing leaves the cursor where it is. With a background in force and
                // InCurrentColours, the blanks take that background and count as painted.
                for (Cell& cell : cells_) {
                    cell = erase_ == Erase::InCurrentColours
                               ? Cell{TerminalCell{U' ', Rgb{1, 2, 3},
                                                   background_.value_or(Rgb{4, 5, 6})},
                                      background_.has_value()}
                               : Cell{};
                }
                break;
            default:
                return false;
        }
        pos = end + 1;
    }
    return true;
}

}  // namespace bigdeal
