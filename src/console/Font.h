// The code page 437 glyphs of the display adapter: 8 × 8 for the 200-line modes, 8 × 14 for
// the 350-line mode and the start-up text mode.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace bigdeal {

/// The glyph tables, one byte a pixel row, bit 7 the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 8>, 256> kGlyphs8;
extern const std::array<std::array<std::uint8_t, 14>, 256> kGlyphs14;

/// The rows of one glyph for a cell height of 8 or 14 pixels.
std::span<const std::uint8_t> glyphRows(std::uint8_t code, int cellHeightPixels);

}  // namespace bigdeal
