// The note that a watched replay lays over the picture, so that nobody takes it for a game
// being played: a short text at the right end of the bottom text row, in the brightest colour
// of the palette, in the machine's own glyphs, for the pixels and the cell readings alike.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/Frame.h"

namespace bigdeal {

/// The pixel rows of a code page 437 glyph for a cell height of 8 or 14 pixels, one byte a
/// row, bit 7 the leftmost pixel.
using GlyphRows = std::span<const std::uint8_t> (*)(std::uint8_t code, int cellHeightPixels);

class NotedFrame {
  public:
    explicit NotedFrame(GlyphRows glyphs) : glyphs_(glyphs) {}

    /// A copy of the frame with the note (ASCII) over it, a blank cell on either side; valid
    /// until the next call. A frame too narrow for the note is copied as it is.
    const Frame& compose(const Frame& frame, std::string_view note);

  private:
    void drawGlyph(int row, int column, std::uint8_t code, std::uint8_t colour);

    GlyphRows glyphs_;
    Frame frame_;
    std::vector<std::uint8_t> pixels_;
    std::vector<CellReading> cells_;
};

}  // namespace bigdeal
