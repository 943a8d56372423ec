/*
 * Picks a character's pixel rows, from the 14-row table only for height 14.
 */
#include "console/Font.h"

namespace bigdeal {

std::span<const std::uint8_t> glyphRows(std::uint8_t code, int cellHeightPixels) {
    if (cellHeightPixels == 14) {
        return kGlyphs14[code];
    }
    return kGlyphs8[code];
}

}  // namespace bigdeal
