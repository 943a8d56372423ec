/*
 * Lays a line of text over a private copy of a frame. The frame's pixels and cell readings are
 * copied into vectors that the noted frame owns, and the copy's views are pointed at them, so the
 * caller's picture stays untouched. The text then goes cell by cell into the readings and, through
 * the glyph rows, into the pixels; each of the two is skipped on its own when its size does not
 * fit.
 */
#include "relay/ReplayNote.h"

#include <algorithm>

#include "pc/Cp437.h"

namespace bigdeal {

namespace {

std::uint8_t brightestColour(const std::array<Rgb, 16>& palette) {
    auto brightness = [](const Rgb& colour) { return colour.red + colour.green + colour.blue; };
    // With equal sums the lowest index wins, because max_element keeps the first of equal maxima.
    const auto brightest =
        std::max_element(palette.begin(), palette.end(),
                         [&](const Rgb& a, const Rgb& b) { return brightness(a) < brightness(b); });
    return static_cast<std::uint8_t>(brightest - palette.begin());
}

}  // namespace

const Frame& NotedFrame::compose(const Frame& frame, std::string_view note) {
    frame_ = frame;
    pixels_.assign(frame.pixels.begin(), frame.pixels.end());
    cells_.assign(frame.cells.begin(), frame.cells.end());
    // The copied frame still views the caller's buffers until these two lines; resizing either
    // vector afterwards would leave the views dangling.
    frame_.pixels = pixels_;
    frame_.cells = cells_;
    // For a 12-character note the width is 14, so on 80 columns it fills columns 66 to 79, counted
    // from 0, with blanks at 66 and 79.
    const int width = static_cast<int>(note.size()) + 2;
    if (frame.rows < 1 || frame.columns < width) {
        return frame_;
    }
    const std::uint8_t colour = brightestColour(frame.palette);
    const bool readings = cells_.size() == static_cast<std::size_t>(frame.rows * frame.columns);
    for (int index = 0; index < width; ++index) {
        const bool blank = index == 0 || index == width - 1;
        const auto code =
            static_cast<std::uint8_t>(blank ? ' ' : note[static_cast<std::size_t>(index - 1)]);
        const int column = frame.columns - width + index;
        if (readings) {
            cells_[static_cast<std::size_t>((frame.rows - 1) * frame.columns + column)] =
                blank ? CellReading{} : CellReading{cp437ToUnicode(code), colour};
        }
        drawGlyph(frame.rows - 1, column, code, colour);
    }
    return frame_;
}

void NotedFrame::drawGlyph(int row, int column, std::uint8_t code, std::uint8_t colour) {
    const int height = frame_.cellHeightPixels;
    const int top = row * height;
    const int left = column * 8;
    const bool inside =
        (height == 8 || height == 14) && left + 8 <= frame_.widthPixels &&
        top + height <= frame_.heightPixels &&
        pixels_.size() == static_cast<std::size_t>(frame_.widthPixels * frame_.heightPixels);
    if (!inside) {
        return;
    }
    const std::span<const std::uint8_t> rows = glyphs_(code, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t bits = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < 8; ++x) {
            // Bit 7 is the leftmost pixel: 0x80 >> 0 tests it, 0x80 >> 7 tests bit 0.
            const bool lit = (bits & (0x80 >> x)) != 0;
            pixels_[static_cast<std::size_t>((top + y) * frame_.widthPixels + left + x)] =
                lit ? colour : std::uint8_t{0};
        }
    }
}

}  // namespace bigdeal
