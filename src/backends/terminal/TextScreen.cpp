/*
 * Reduces a frame to rows of UTF-8 text and a cursor, then turns successive pictures into the
 * terminal bytes for what changed. The painter compares each picture with the one it painted last,
 * so the bytes it returns must reach the terminal in order.
 */
#include "backends/terminal/TextScreen.h"

#include <cstddef>

#include "backends/terminal/CursorMove.h"
#include "pc/Cp437.h"
#include "speech/Announcer.h"

namespace bigdeal {

namespace {}  // namespace

TextPicture textPictureOf(const Frame& frame) {
    TextPicture picture;
    const std::size_t count =
        static_cast<std::size_t>(frame.columns) * static_cast<std::size_t>(frame.rows);
    // Sized even when the text stays blank, so that blank and filled frames of one height compare
    // row by row.
    picture.rows.resize(static_cast<std::size_t>(frame.rows));
    // The start-up text mode is shown blank, as every host shows it.
    if (frame.modeNumber != 0 && frame.cells.size() >= count) {
        for (int row = 0; row < frame.rows; ++row) {
            std::string& text = picture.rows[static_cast<std::size_t>(row)];
            // Counts bytes, not columns, since a character may take several: "A B" and two blanks
            // append 5 bytes and keep 3.
            std::size_t kept = 0;
            for (int column = 0; column < frame.columns; ++column) {
                const char32_t character =
                    frame.cells[static_cast<std::size_t>(row * frame.columns + column)].character;
                appendUtf8(text, speech::isPictureCharacter(character) ? U' ' : character);
                if (!speech::isPictureCharacter(character) && character != U' ') {
                    kept = text.size();
                }
            }
            text.resize(kept);
        }
    }
    const EditCursor& edit = frame.editCursor;
    if (frame.wait == WaitKind::Edit && edit.row >= 1) {
        picture.cursor = {edit.row, edit.column};
    } else {
        picture.cursor = {frame.cursorRow, frame.cursorColumn};
    }
    return picture;
}

std::string TextPainter::paint(const TextPicture& picture, TerminalSize size) {
    std::string out;
    // The row count check also keeps `shown_.rows[row]` below within bounds.
    const bool everything =
        !known_ || shownSize_ != size || shown_.rows.size() != picture.rows.size();
    if (everything) {
        out += "\x1b[0m\x1b[2J";
    }
    for (std::size_t row = 0; row < picture.rows.size(); ++row) {
        const std::string& text = picture.rows[row];
        // After a clear, empty rows already stand right.
        if (everything ? text.empty() : text == shown_.rows[row]) {
            continue;
        }
        appendCursorMove(out, static_cast<int>(row) + 1, 1);
        out += text;
        // The rest of the row cleared, so that the row reads as it stands now.
        out += "\x1b[K";
    }
    // Writing a row moves the terminal's cursor, so it is placed again even when its position is
    // unchanged; an identical picture gives no bytes.
    if (everything || !out.empty() || picture.cursor != shown_.cursor) {
        appendCursorMove(out, picture.cursor.row, picture.cursor.column);
    }
    if (everything) {
        // The cursor shown, which a screen reader and a braille display follow.
        out += "\x1b[?25h";
    }
    known_ = true;
    shownSize_ = size;
    shown_ = picture;
    return out;
}

}  // namespace bigdeal
