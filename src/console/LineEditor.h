// The editor of a typed line: takes keys from the console, keeps the line and its echo on the
// screen in step, and marks the edit position with a cursor while it waits.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "console/Console.h"

namespace bigdeal {

/// What a key does in the editor.
enum class EditKey {
    Type,         ///< a character of the line
    Enter,        ///< the line is done
    Left,         ///< cursor one position left
    Right,        ///< cursor one position right, a blank at the end
    Home,         ///< cursor to position 0
    End,          ///< cursor behind the last byte
    WordLeft,     ///< cursor to the start of the word before it
    WordRight,    ///< cursor to the start of the next word
    DeleteToEnd,  ///< delete from the cursor to the end
    DeleteLine,   ///< delete the whole line
    Break,        ///< Ctrl+C or Ctrl+Break: the program ends
    LineFeed,     ///< switches insert mode off, nothing else
    Backspace,    ///< delete left of the cursor
    Delete,       ///< delete under the cursor
    Tab,          ///< blanks up to the next multiple of 8
    Insert,       ///< switch between overtype and insert mode
    Nothing,      ///< no effect at all
    Beep,         ///< the bell, nothing else
};

/// The editor's meaning of a key text: one byte, or the byte 0 and a PC scan code.
EditKey classifyKey(std::string_view keyText);

/// One line being typed, from an empty line in overtype mode until Enter.
class LineEditor {
  public:
    /// The line's echo starts at the console's cursor.
    explicit LineEditor(Console& console);

    /// Edits until Enter and returns the whole line, at most 255 bytes, with the cursor behind
    /// it. A break ends the program and does not return; so does the end of input.
    Text edit();

    /// The longest line the editor keeps.
    static constexpr std::size_t kLongestLine = 255;

  private:
    /// A text cell; a column one past the last is the pending wrap behind a full row.
    struct Cell {
        int row = 1;
        int column = 1;
    };

    /// Applies a key; true when the line is done.
    bool apply(const Text& keyText);
    /// Types characters at the cursor as one step; refused whole, with one beep, when the line
    /// would grow past 255 bytes.
    void type(std::string_view characters);
    /// Deletes `count` bytes from `from` and moves the cursor to `cursor`.
    void erase(std::size_t from, std::size_t count, std::size_t cursor);
    /// The characters typed ahead behind the first one, up to 16 in all.
    Text gatherTypedAhead(Text first);
    /// The next key: one taken while gathering, or the console's next key, waited for with the
    /// cursor shown.
    KeyInput nextKey();

    /// Shows the line from `from` on and blanks the cells of bytes up to `oldLength` that the
    /// line no longer has.
    void redrawFrom(std::size_t from, std::size_t oldLength);
    /// Writes one byte of the line at its cell, following a scroll of the text window.
    void drawByte(std::size_t index);
    /// The cell behind the line's last byte, where the next byte goes.
    Cell behindLine() const;
    /// The cell of a position in the line.
    Cell cellOf(std::size_t position) const;
    void moveConsoleCursor(Cell cell);
    /// Where the cursor marks the edit position, and how.
    EditCursor cursorMark() const;

    Console& console_;
    const DisplayState& display_;
    Text line_;
    std::size_t position_ = 0;
    bool insertMode_ = false;
    Cell start_;                       ///< where the echo of position 0 goes
    std::vector<Cell> cells_;          ///< the cell of each byte shown, one per byte of the line
    std::optional<KeyInput> heldKey_;  ///< a key that ended a group of typed-ahead characters
};

}  // namespace bigdeal
