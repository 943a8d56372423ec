// The block characters as a terminal font draws them. Measured in xterm with DejaVu Sans Mono
// (and alike in other TrueType fonts), a glyph that reaches the top of its cell leaves the
// cell's top pixel row unpainted, while a glyph at the bottom reaches the bottom row: the
// background shows as a line above every such cell. The same cell drawn with the
// complementary character in swapped colours has the background along the top and no line.
#pragma once

#include <optional>

namespace bigdeal {

/// The complementary block character of one that covers the whole top edge of its cell (▀ ▛
/// ▜): the same cell with its two colours swapped. nullopt for every other character.
constexpr std::optional<char32_t> bottomComplementOf(char32_t character) {
    switch (character) {
        case U'\u2580':        // ▀
            return U'\u2584';  // ▄
        case U'\u259B':        // ▛
            return U'\u2597';  // ▗
        case U'\u259C':        // ▜
            return U'\u2596';  // ▖
        default:
            return std::nullopt;
    }
}

}  // namespace bigdeal
