// The line editor: what each key does to the line, the echo kept in step with the screen,
// and the cursor drawn over the edit position.
#include "console/LineEditor.h"

#include <algorithm>
#include <cstdint>

#include "pc/ScanCodes.h"

namespace bigdeal {

namespace {

/// The most characters typed ahead that enter the line in one step.
constexpr std::size_t kLargestGroup = 16;

/// The column width of a tab stop, counted in the line, not on the screen.
constexpr std::size_t kTabWidth = 8;

// Only ASCII letters and digits make up a word. An umlaut, a hyphen or any other byte separates
// words for the two word keys.
bool isWordCharacter(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9');
}

/// The keys that switch insert mode off before they act.
bool endsInsertMode(EditKey key) {
    switch (key) {
        case EditKey::Enter:
        case EditKey::Left:
        case EditKey::Right:
        case EditKey::Home:
        case EditKey::End:
        case EditKey::WordLeft:
        case EditKey::WordRight:
        case EditKey::DeleteToEnd:
        case EditKey::DeleteLine:
        case EditKey::Break:
        case EditKey::LineFeed:
            return true;
        // Insert has to fall here: it toggles the mode itself, and switching the mode off first
        // would make the toggle turn it on every time. Backspace, Delete, Tab and typed characters
        // also leave the mode as it is.
        default:
            return false;
    }
}

/// The byte that Ctrl types with a key of the row from @ to _: Ctrl+A is 1, Ctrl+M (Enter) 13,
/// Ctrl+[ (Esc) 27.
constexpr std::uint8_t ctrl(char key) {
    // This must stay constexpr because its results serve as case labels below.
    return static_cast<std::uint8_t>(key - '@');
}

EditKey classifyCharacter(std::uint8_t code) {
    switch (code) {
        case 0:  // a lone 0 byte is a key without a character
        case ctrl('G'):
        case ctrl('L'):
        case ctrl('^'):
        case ctrl('_'):
            return EditKey::Beep;
        case ctrl('B'):
            return EditKey::WordLeft;
        case ctrl('C'):
            return EditKey::Break;
        case ctrl('E'):
            return EditKey::DeleteToEnd;
        case ctrl('F'):
            return EditKey::WordRight;
        case ctrl('H'):  // Backspace
            return EditKey::Backspace;
        case ctrl('I'):  // Tab
            return EditKey::Tab;
        case ctrl('J'):
            return EditKey::LineFeed;
        case ctrl('K'):
            return EditKey::Home;
        case ctrl('M'):  // Enter
            return EditKey::Enter;
        case ctrl('N'):
            return EditKey::End;
        case ctrl('R'):
            return EditKey::Insert;
        case ctrl('T'):
            return EditKey::Nothing;
        case ctrl('U'):
        case ctrl('['):  // Esc
            return EditKey::DeleteLine;
        case ctrl('\\'):
            return EditKey::Right;
        case ctrl(']'):
            return EditKey::Left;
        // Control codes without a case above, such as Ctrl+A (1) or Ctrl+Z (26), enter the line as
        // characters, as do the bytes from 32 up.
        default:
            return EditKey::Type;
    }
}

EditKey classifyScanCode(ScanCode scanCode) {
    switch (scanCode) {
        case ScanCode::F1:
        case ScanCode::F2:
        case ScanCode::F3:
        case ScanCode::F4:
        case ScanCode::F5:
        case ScanCode::F6:
        case ScanCode::F7:
        case ScanCode::F8:
        case ScanCode::F9:
        case ScanCode::F10:
        case ScanCode::F11:
        case ScanCode::F12:
            return EditKey::Nothing;
        case ScanCode::Break:
            return EditKey::Break;
        case ScanCode::Home:
            return EditKey::Home;
        case ScanCode::Left:
            return EditKey::Left;
        case ScanCode::Right:
            return EditKey::Right;
        case ScanCode::End:
            return EditKey::End;
        case ScanCode::Insert:
            return EditKey::Insert;
        case ScanCode::Delete:
            return EditKey::Delete;
        case ScanCode::CtrlLeft:
            return EditKey::WordLeft;
        case ScanCode::CtrlRight:
            return EditKey::WordRight;
        case ScanCode::CtrlEnd:
            return EditKey::DeleteToEnd;
        default:
            return EditKey::Beep;
    }
}

}  // namespace

// A key text of one byte is a character; two bytes with a leading 0 carry a scan code in the
// second. Any other shape, the empty text included, beeps.
EditKey classifyKey(std::string_view keyText) {
    if (keyText.size() == 1) {
        return classifyCharacter(static_cast<std::uint8_t>(keyText[0]));
    }
    if (keyText.size() == 2 && keyText[0] == '\0') {
        // char may be signed, so the step through uint8_t keeps scan codes from 128 up from
        // turning negative.
        return classifyScanCode(static_cast<ScanCode>(static_cast<std::uint8_t>(keyText[1])));
    }
    return EditKey::Beep;
}

// The cursor position at construction becomes the first cell of the line, so the prompt must
// already be on the screen. start_ reads display_, which therefore has to be initialised first.
LineEditor::LineEditor(Console& console)
    : console_(console),
      display_(console.display()),
      start_{display_.cursorRow, display_.cursorColumn} {}

Text LineEditor::edit() {
    for (;;) {
        const KeyInput key = nextKey();
        if (key.kind == KeyInput::Kind::End) {
            // The edit position may lie inside the line. endProgram does not return, so the End
            // key never reaches apply.
            moveConsoleCursor(behindLine());
            console_.endProgram();
        }
        if (key.kind == KeyInput::Kind::Key && apply(key.text)) {
            moveConsoleCursor(behindLine());
            return line_;
        }
    }
}

// A key held back by gatherTypedAhead was typed before anything still in the host's queue, so it
// is handed out first.
KeyInput LineEditor::nextKey() {
    if (heldKey_) {
        KeyInput key = std::move(*heldKey_);
        // Moving the key out leaves the optional engaged; without the reset the same key would be
        // delivered again.
        heldKey_.reset();
        return key;
    }
    moveConsoleCursor(cellOf(position_));
    return console_.waitEditKey(cursorMark());
}

// Carries out one key and returns true only for Enter, which ends the edit.
bool LineEditor::apply(const Text& keyText) {
    const EditKey key = classifyKey(keyText);
    if (endsInsertMode(key)) {
        insertMode_ = false;
    }
    switch (key) {
        case EditKey::Type:
            type(gatherTypedAhead(keyText));
            break;
        case EditKey::Enter:
            return true;
        case EditKey::Left:
            position_ -= position_ > 0 ? 1 : 0;
            break;
        case EditKey::Right:
            if (position_ < line_.size()) {
                ++position_;
            } else {
                // Right at the end of the line lengthens it by a blank, subject to the same length
                // limit as a typed character.
                type(" ");
            }
            break;
        case EditKey::Home:
            position_ = 0;
            break;
        case EditKey::End:
            position_ = line_.size();
            break;
        case EditKey::WordLeft:
            // First back over the separators, then over the word: in "AB CD" with the cursor on C
            // (3), the first loop stops at 2 and the second at 0.
            while (position_ > 0 && !isWordCharacter(line_[position_ - 1])) {
                --position_;
            }
            while (position_ > 0 && isWordCharacter(line_[position_ - 1])) {
                --position_;
            }
            break;
        case EditKey::WordRight:
            // First to the end of the current word, then over the separators to the next: in "AB
            // CD" from 0 to 2, then to 3. In the last word this ends at the end of the line.
            while (position_ < line_.size() && isWordCharacter(line_[position_])) {
                ++position_;
            }
            while (position_ < line_.size() && !isWordCharacter(line_[position_])) {
                ++position_;
            }
            break;
        case EditKey::DeleteToEnd:
            erase(position_, line_.size() - position_, position_);
            break;
        case EditKey::DeleteLine:
            erase(0, line_.size(), 0);
            break;
        case EditKey::Break:
            // breakProgram writes its message at the cursor and does not return, so no break
            // statement follows.
            moveConsoleCursor(behindLine());
            console_.breakProgram();
        case EditKey::LineFeed:
        case EditKey::Nothing:
            break;
        case EditKey::Backspace:
            if (position_ > 0) {
                erase(position_ - 1, 1, position_ - 1);
            } else if (!line_.empty()) {
                erase(0, 1, 0);
            }
            break;
        case EditKey::Delete:
            if (position_ < line_.size()) {
                erase(position_, 1, position_);
            }
            break;
        case EditKey::Tab:
            // At least one blank and at most eight: position 5 gives 3 blanks, position 8 gives 8.
            // Outside insert mode they overwrite what stands there.
            type(Text(kTabWidth - position_ % kTabWidth, ' '));
            break;
        case EditKey::Insert:
            insertMode_ = !insertMode_;
            break;
        case EditKey::Beep:
            console_.bell();
            break;
    }
    return false;
}

// Collects waiting characters so that the line is redrawn once for the group. The first key that
// is not a character, or the end of input, goes to heldKey_ for nextKey, which keeps the typing
// order.
Text LineEditor::gatherTypedAhead(Text first) {
    Text characters = std::move(first);
    while (characters.size() < kLargestGroup) {
        KeyInput key = console_.pollEditKey();
        if (key.kind == KeyInput::Kind::None) {
            break;
        }
        if (key.kind == KeyInput::Kind::Key && classifyKey(key.text) == EditKey::Type) {
            characters += key.text;
            continue;
        }
        heldKey_ = std::move(key);
        break;
    }
    return characters;
}

// A group that would make the line too long is refused whole, with one bell. When overwriting,
// characters past the end extend the line: at position 4 of 5, three characters replace one and
// the length becomes 7.
void LineEditor::type(std::string_view characters) {
    const std::size_t oldLength = line_.size();
    const std::size_t newLength = insertMode_ ? oldLength + characters.size()
                                              : std::max(oldLength, position_ + characters.size());
    if (newLength > kLongestLine) {
        console_.bell();
        return;
    }
    if (insertMode_) {
        line_.insert(position_, characters);
    } else {
        line_.replace(position_, std::min(characters.size(), oldLength - position_), characters);
    }
    redrawFrom(position_, oldLength);
    position_ += characters.size();
}

void LineEditor::erase(std::size_t from, std::size_t count, std::size_t cursor) {
    const std::size_t oldLength = line_.size();
    line_.erase(from, count);
    position_ = cursor;
    redrawFrom(from, oldLength);
}

// Expects cells_ to hold one cell for each byte of the old line. Deleting B from "ABCDE" redraws
// C, D and E one cell to the left and blanks the fifth cell.
void LineEditor::redrawFrom(std::size_t from, std::size_t oldLength) {
    for (std::size_t index = from; index < line_.size(); ++index) {
        drawByte(index);
    }
    for (std::size_t index = line_.size(); index < oldLength; ++index) {
        moveConsoleCursor(cells_[index]);
        console_.writeCharacter(' ');
    }
    // The surplus cells go only now, because the blanks above still needed their positions.
    cells_.resize(std::min(cells_.size(), line_.size()));
}

void LineEditor::drawByte(std::size_t index) {
    const bool shown = index < cells_.size();
    moveConsoleCursor(shown ? cells_[index] : behindLine());
    // A byte that goes behind a full bottom row scrolls the text window first; every cell of
    // the line inside the window moves up with it.
    if (display_.cursorColumn > display_.info->columns &&
        display_.cursorRow >= display_.textWindowBottom) {
        auto moveUp = [this](Cell& cell) {
            if (cell.row >= display_.textWindowTop && cell.row <= display_.textWindowBottom) {
                --cell.row;
            }
        };
        // start_ moves as well, since behindLine falls back on it once the line is emptied.
        moveUp(start_);
        std::for_each(cells_.begin(), cells_.end(), moveUp);
    }
    console_.writeCharacter(static_cast<std::uint8_t>(line_[index]));
    // The cell is read back from the cursor because the write may have wrapped. With 80 columns, a
    // byte in the last column leaves the cursor at 81, giving 80; a wrapped byte leaves it at 2,
    // giving 1.
    const Cell written{display_.cursorRow, display_.cursorColumn - 1};
    if (shown) {
        cells_[index] = written;
    } else {
        cells_.push_back(written);
    }
}

// The column may be one past the last, the pending wrap; drawByte relies on that to notice a
// coming scroll.
LineEditor::Cell LineEditor::behindLine() const {
    return cells_.empty() ? start_ : Cell{cells_.back().row, cells_.back().column + 1};
}

LineEditor::Cell LineEditor::cellOf(std::size_t position) const {
    return position < cells_.size() ? cells_[position] : behindLine();
}

void LineEditor::moveConsoleCursor(Cell cell) {
    // setCursor would raise error 5 for the pending wrap column, which the line needs behind a
    // full row.
    console_.placeCursor(cell.row, cell.column);
}

EditCursor LineEditor::cursorMark() const {
    const ModeInfo& info = *display_.info;
    Cell cell = cellOf(position_);
    // Behind a full row the next byte goes to column 1 of the row below; on the bottom row
    // that row appears only with the scroll, so the cursor marks the row's last cell.
    if (cell.column > info.columns) {
        // With 80 columns and the window's bottom at row 24, column 81 of row 10 becomes row 11,
        // column 1, while column 81 of row 24 becomes column 80 of the same row.
        cell = cell.row < display_.textWindowBottom ? Cell{cell.row + 1, 1}
                                                    : Cell{cell.row, info.columns};
    }
    return {cell.row, cell.column, insertMode_, display_.textColour};
}

}  // namespace bigdeal
