/*
 * Reduces a frame to one character and two colours per text cell, for a terminal that cannot show
 * pixels. Cells with a readable character keep it in its palette colour on black. For cells that
 * read as U+FFFD, the pixels are consulted instead: the main colour of the upper half and that of
 * the lower half become the two halves of a block character. Without usable pixels such cells stay
 * black.
 */
#include "host/terminal/CellPicture.h"

#include <array>
#include <cstddef>

namespace bigdeal {

namespace {

/// The most frequent colour number in the pixel rows [top, bottom) of the cell whose left
/// column is `left`; a tie goes to a colour other than 0, so that a drawing shows on black.
std::uint8_t mainColour(const Frame& frame, int left, int top, int bottom) {
    // The mask below keeps the index within these 16 counts.
    std::array<int, 16> counts{};
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < left + 8; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.widthPixels) +
                static_cast<std::size_t>(x);
            ++counts[frame.pixels[at] & 15u];
        }
    }
    std::size_t best = 0;
    for (std::size_t colour = 1; colour < counts.size(); ++colour) {
        // With 16 pixels each of colours 0 and 3, colour 3 wins. Among other colours a tie stays
        // with the lower number. The test for more than 0 makes an empty band, where all counts
        // are 0, give colour 0.
        if (counts[colour] > counts[best] ||
            (best == 0 && counts[colour] > 0 && counts[colour] == counts[0])) {
            best = colour;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Guards the reads in mainColour, which checks no bounds: 40 columns need a width of at least 320,
// and 25 rows of 8 pixels a height of at least 200.
bool hasPixels(const Frame& frame) {
    return frame.widthPixels >= frame.columns * 8 &&
           frame.heightPixels >= frame.rows * frame.cellHeightPixels &&
           frame.pixels.size() >= static_cast<std::size_t>(frame.widthPixels) *
                                      static_cast<std::size_t>(frame.heightPixels);
}

}  // namespace

CellPicture pictureOf(const Frame& frame) {
    CellPicture picture;
    picture.columns = frame.columns;
    picture.rows = frame.rows;
    const std::size_t count =
        static_cast<std::size_t>(frame.columns) * static_cast<std::size_t>(frame.rows);
    picture.cells.resize(count);
    const Rgb black = frame.palette[0];
    const bool pixelsKnown = hasPixels(frame);
    // Stops at the shorter of the two, so a frame with few or no readings leaves the remaining
    // cells at their defaults.
    for (std::size_t index = 0; index < count && index < frame.cells.size(); ++index) {
        const CellReading& reading = frame.cells[index];
        TerminalCell& cell = picture.cells[index];
        cell.background = black;
        cell.foreground = black;
        if (reading.character == U' ') {
            continue;
        }
        if (reading.character != U'\uFFFD') {
            cell.character = reading.character;
            cell.foreground = frame.palette[reading.colour & 15u];
            continue;
        }
        if (!pixelsKnown) {
            continue;
        }
        // In 80 columns, index 165 is row 2, column 5. With cells 14 pixels high, its halves are
        // the pixel rows 28 to 34 and 35 to 41, from pixel column 40 on. An odd height gives the
        // lower half the extra row.
        const int row = static_cast<int>(index) / frame.columns;
        const int column = static_cast<int>(index) % frame.columns;
        const int top = row * frame.cellHeightPixels;
        const int middle = top + frame.cellHeightPixels / 2;
        const Rgb upper = frame.palette[mainColour(frame, column * 8, top, middle)];
        const Rgb lower =
            frame.palette[mainColour(frame, column * 8, middle, top + frame.cellHeightPixels)];
        // Compares the colours themselves, not their numbers, since two palette entries may be
        // alike. With both colours equal the cell is solid whatever its character.
        if (upper == lower) {
            cell.foreground = upper;
            cell.background = upper;
        } else {
            // The foreground paints the upper half of this character and the background shows
            // through in the lower half.
            cell.character = kUpperHalfBlock;
            cell.foreground = upper;
            cell.background = lower;
        }
    }
    return picture;
}

}  // namespace bigdeal
