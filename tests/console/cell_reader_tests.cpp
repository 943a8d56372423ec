// The text grid read back from the pixels: a glyph is read only when all its other pixels have
// one colour, wherever in its rows a stray pixel of another colour sits.
#include "console/CellReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "console/Font.h"

namespace bigdeal {
namespace {

struct Cell {
    const char* name;
    int cellHeight;
    std::uint8_t code;  ///< the glyph drawn into the cell, in colour 5
    int strayX;         ///< a pixel of colour 9 at (strayX, strayY), or −1 for none
    int strayY;
    char32_t character;  ///< how the cell reads
    std::uint8_t colour;
};

void PrintTo(const Cell& cell, std::ostream* out) {
    *out << cell.name;
}

class CellReader : public ::testing::TestWithParam<Cell> {};

// The cell is the second of a grid of three, between two cells of solid colour 7, so that a
// reading that strays beyond its eight columns shows.
TEST_P(CellReader, ReadsTheCell) {
    const Cell& cell = GetParam();
    Framebuffer pixels(24, cell.cellHeight);
    for (int y = 0; y < cell.cellHeight; ++y) {
        const std::uint8_t rowBits =
            glyphRows(cell.code, cell.cellHeight)[static_cast<std::size_t>(y)];
        for (int x = 0; x < 8; ++x) {
            pixels.at(x, y) = 7;
            pixels.at(16 + x, y) = 7;
            pixels.at(8 + x, y) = (rowBits & (0x80 >> x)) != 0 ? 5 : 0;
        }
    }
    if (cell.strayX >= 0) {
        pixels.at(8 + cell.strayX, cell.strayY) = 9;
    }
    const std::vector<CellReading> cells = readCells(pixels, 3, 1, cell.cellHeight);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].character, cell.character);
    EXPECT_EQ(cells[1].colour, cell.colour);
    EXPECT_EQ(cells[0].character, U'\u2588') << "a solid cell reads as the full block";
    EXPECT_EQ(cells[2].character, U'\u2588');
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellReader,
    ::testing::Values(Cell{"Blank", 14, ' ', -1, 0, U' ', 0},
                      Cell{"Letter", 14, 'A', -1, 0, U'A', 5},
                      Cell{"LetterOfTheSmallFont", 8, 'g', -1, 0, U'g', 5},
                      Cell{"FullBlock", 14, 219, -1, 0, U'\u2588', 5},
                      Cell{"StrayPixelOnTheGlyph", 14, 219, 3, 6, U'\uFFFD', 0},
                      Cell{"StrayPixelInTheFirstColumn", 14, 'A', 0, 13, U'\uFFFD', 0},
                      Cell{"StrayPixelInTheLastColumn", 8, 'g', 7, 0, U'\uFFFD', 0},
                      // The colour a cell is read in is its first pixel's: here the stray one.
                      Cell{"StrayPixelAloneInItsRow", 14, '_', 4, 0, U'\uFFFD', 0},
                      Cell{"PixelsOfNoGlyph", 14, ' ', 2, 2, U'\uFFFD', 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Pixel rows of one colour from end to end, as filled areas and lines across the screen are.
TEST(CellReaderRows, ARowOfOneColourAcrossTheScreenJoinsEachCellOrSpoilsIt) {
    Framebuffer filled(24, 14);
    std::ranges::fill(filled.pixels(), std::uint8_t{3});
    for (const CellReading& cell : readCells(filled, 3, 1, 14)) {
        EXPECT_EQ(cell.character, U'\u2588');
        EXPECT_EQ(cell.colour, 3);
    }

    // A block in colour 5 whose last row is a line in colour 2 across the screen: the cell's
    // pixels would make the full block, but in two colours.
    Framebuffer crossed(24, 14);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 24; ++x) {
            crossed.at(x, y) = y == 13 ? 2 : x >= 8 && x < 16 ? 5 : 0;
        }
    }
    EXPECT_EQ(readCells(crossed, 3, 1, 14)[1].character, U'\uFFFD');
}

}  // namespace
}  // namespace bigdeal
