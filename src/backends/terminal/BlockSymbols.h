// The block symbols for the picture cells of a frame: for each cell, the block character
// (blank, halves, quadrants) and the two colours that best match its pixels, found by
// libchafa.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/Frame.h"

namespace bigdeal {

/// One cell drawn with a block character: the character's pixels in `foreground`, the rest
/// in `background`, both colour numbers of the frame's palette.
struct BlockCell {
    char32_t character = U' ';
    std::uint8_t foreground = 0;
    std::uint8_t background = 0;
    friend bool operator==(const BlockCell&, const BlockCell&) = default;
};

/// Finds block cells. It keeps the last frame's answer, so that frames whose picture cells
/// did not change (a line being typed) cost only a comparison.
class BlockSymbols {
  public:
    BlockSymbols();
    ~BlockSymbols();
    BlockSymbols(const BlockSymbols&) = delete;
    BlockSymbols& operator=(const BlockSymbols&) = delete;

    /// The block cells of the frame, row-major, one for each cell; only the cells for which
    /// `isPicture` (row-major, one per cell) is true are looked at, the others are blanks.
    const std::vector<BlockCell>& cellsOf(const Frame& frame, const std::vector<bool>& isPicture);

  private:
    struct Chafa;
    std::unique_ptr<Chafa> chafa_;
    std::vector<std::uint8_t> lastPixels_;  ///< the picture cells' colour numbers, last asked
    std::array<Rgb, 16> lastPalette_{};
    std::vector<BlockCell> lastCells_;
};

}  // namespace bigdeal
