#include "backends/terminal/CellPicture.h"

#include <cstddef>
#include <utility>

#include "backends/terminal/BlockGlyphs.h"

namespace bigdeal {

namespace {

constexpr char32_t kFullBlock = U'\u2588';
constexpr char32_t kUnreadable = U'\uFFFD';

bool hasPixels(const Frame& frame) {
    return frame.widthPixels == frame.columns * 8 &&
           frame.heightPixels == frame.rows * frame.cellHeightPixels &&
           frame.pixels.size() >= static_cast<std::size_t>(frame.widthPixels) *
                                      static_cast<std::size_t>(frame.heightPixels);
}

/// The cell of a reading: its glyph in its colour on colour 0; the full block, a blank in its
/// colour.
void setTextCell(TerminalCell& cell, const Frame& frame, const CellReading& reading) {
    const Rgb colour = frame.palette[reading.colour & 15u];
    cell.underline = false;
    if (reading.character == kFullBlock) {
        cell.character = U' ';
        cell.foreground = colour;
        cell.background = colour;
        return;
    }
    cell.character = reading.character;
    cell.foreground = reading.character == U' ' ? frame.palette[0] : colour;
    cell.background = frame.palette[0];
}

/// The insert cursor's background: dark grey under a light letter, light grey under a dark one.
/// Not the cursor's colour at its other intensity: terminals of 16 colours show light grey
/// nearly as white (xterm and GNU screen as #E5E5E5), which hid a white letter.
std::uint8_t insertCursorBackground(std::uint8_t letterColour) {
    constexpr std::uint8_t kLightGrey = 7;
    constexpr std::uint8_t kDarkGrey = 8;
    const bool light = letterColour == kLightGrey || letterColour > kDarkGrey;
    return light ? kDarkGrey : kLightGrey;
}

/// The cell under the line editor's cursor.
TerminalCell cursorCell(const Frame& frame, const CellReading& reading) {
    const EditCursor& cursor = frame.editCursor;
    TerminalCell cell;
    setTextCell(cell, frame, reading);
    if (cursor.insertMode) {
        // The PC inverted the cell's lower half, which a terminal cell cannot show: the glyph
        // in its colour, underlined, on a grey that contrasts with it. That shows on every
        // character, descenders included, unlike an underline alone, and unlike overtype's
        // reverse video keeps the glyph's colour. A blank shows the underline in the
        // cursor's colour.
        const auto letterColour = static_cast<std::uint8_t>(
            (cell.character == U' ' ? cursor.colour : reading.colour) & 15u);
        cell.underline = true;
        cell.foreground = frame.palette[letterColour];
        cell.background = frame.palette[insertCursorBackground(letterColour)];
        return cell;
    }
    // As the inverted pixels show it: the glyph in its colour inverted, on the cursor's.
    const auto glyphColour = static_cast<std::uint8_t>(reading.colour ^ cursor.colour);
    const auto backgroundColour = static_cast<std::uint8_t>(
        (reading.character == kFullBlock ? reading.colour : 0) ^ cursor.colour);
    cell.foreground = frame.palette[glyphColour & 15u];
    cell.background = frame.palette[backgroundColour & 15u];
    if (reading.character == kFullBlock) {
        cell.foreground = cell.background;
    }
    return cell;
}

}  // namespace

CellPicture pictureOf(const Frame& frame, BlockSymbols& blocks) {
    CellPicture picture;
    picture.columns = frame.columns;
    picture.rows = frame.rows;
    picture.border = frame.palette[0];
    const std::size_t count =
        static_cast<std::size_t>(frame.columns) * static_cast<std::size_t>(frame.rows);
    picture.cells.resize(count);
    if (frame.cells.size() < count) {
        for (TerminalCell& cell : picture.cells) {
            cell.foreground = frame.palette[0];
            cell.background = frame.palette[0];
        }
        return picture;
    }
    std::vector<bool> isPicture(count, false);
    bool anyPicture = false;
    for (std::size_t index = 0; index < count; ++index) {
        if (frame.cells[index].character == kUnreadable) {
            isPicture[index] = true;
            anyPicture = true;
            picture.cells[index].foreground = frame.palette[0];
            picture.cells[index].background = frame.palette[0];
        } else {
            setTextCell(picture.cells[index], frame, frame.cells[index]);
        }
    }
    if (anyPicture && hasPixels(frame)) {
        const std::vector<BlockCell>& blockCells = blocks.cellsOf(frame, isPicture);
        for (std::size_t index = 0; index < count; ++index) {
            if (isPicture[index]) {
                const BlockCell& block = blockCells[index];
                picture.cells[index] = {block.character, frame.palette[block.foreground & 15u],
                                        frame.palette[block.background & 15u]};
            }
        }
    }
    // A text cell of the upper half block, as the show draws boxes with, in the form that
    // leaves no line above it in TrueType fonts.
    for (TerminalCell& cell : picture.cells) {
        if (const auto complement = bottomComplementOf(cell.character)) {
            cell.character = *complement;
            std::swap(cell.foreground, cell.background);
        }
    }
    const EditCursor& cursor = frame.editCursor;
    if (frame.wait == WaitKind::Edit && cursor.row >= 1 && cursor.row <= frame.rows &&
        cursor.column >= 1 && cursor.column <= frame.columns) {
        const auto index =
            static_cast<std::size_t>((cursor.row - 1) * frame.columns + (cursor.column - 1));
        if (!isPicture[index]) {
            picture.cells[index] = cursorCell(frame, frame.cells[index]);
        }
    }
    return picture;
}

}  // namespace bigdeal
