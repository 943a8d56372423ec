// The terminal cells of a frame: glyphs stay characters, pictures become half blocks in the
// main colours of each half.
#include "host/terminal/CellPicture.h"

#include <gtest/gtest.h>

#include "TestFrame.h"

namespace bigdeal {
namespace {

const Rgb kBlack = kStandardColours[0];

TerminalCell cellAt(const CellPicture& picture, int row, int column) {
    return picture.cells[static_cast<std::size_t>(row * picture.columns + column)];
}

TEST(CellPicture, BlankAndGlyphCellsStandOnColourZero) {
    TestFrame screen(80, 14);
    screen.cell(0, 1) = {U'\u00e4', 15};
    screen.cell(0, 2) = {U'\u263a', 3};
    const CellPicture picture = pictureOf(screen.frame());
    ASSERT_EQ(picture.columns, 80);
    ASSERT_EQ(picture.rows, 25);
    ASSERT_EQ(picture.cells.size(), 80u * 25u);
    EXPECT_EQ(cellAt(picture, 0, 0), (TerminalCell{U' ', kBlack, kBlack}));
    EXPECT_EQ(cellAt(picture, 0, 1), (TerminalCell{U'\u00e4', kStandardColours[15], kBlack}));
    EXPECT_EQ(cellAt(picture, 0, 2), (TerminalCell{U'\u263a', kStandardColours[3], kBlack}));
}

/// A cell that reads as no glyph, its upper and lower halves filled as the case says.
struct HalvesCase {
    const char* name;
    int cellHeight;
    int upperColourRows;  ///< pixel rows from the top of the cell in `upperColour`
    std::uint8_t upperColour;
    std::uint8_t lowerColour;  ///< the rest of the cell
    int lowerColourColumns;    ///< how many of the 8 columns of the rest take `lowerColour`
    TerminalCell expected;
};

void PrintTo(const HalvesCase& c, std::ostream* os) {
    *os << c.name;
}

class CellPictureHalves : public ::testing::TestWithParam<HalvesCase> {};

TEST_P(CellPictureHalves, TakeTheMostFrequentColourOfEachHalf) {
    const HalvesCase& c = GetParam();
    TestFrame screen(80, c.cellHeight);
    const int top = 3 * c.cellHeight;
    const int left = 5 * 8;
    screen.fill(left, top, left + 8, top + c.upperColourRows, c.upperColour);
    screen.fill(left, top + c.upperColourRows, left + c.lowerColourColumns, top + c.cellHeight,
                c.lowerColour);
    screen.cell(3, 5) = {U'\uFFFD', 0};
    EXPECT_EQ(cellAt(pictureOf(screen.frame()), 3, 5), c.expected);
}

const Rgb kBlue = kStandardColours[1];
const Rgb kGreen = kStandardColours[2];
const Rgb kRed = kStandardColours[4];

INSTANTIATE_TEST_SUITE_P(
    Cases, CellPictureHalves,
    ::testing::Values(
        HalvesCase{"twoColours8", 8, 4, 1, 2, 8, {kUpperHalfBlock, kBlue, kGreen}},
        HalvesCase{"twoColours14", 14, 7, 1, 2, 8, {kUpperHalfBlock, kBlue, kGreen}},
        // One row of blue spills into the lower half: it still shows green.
        HalvesCase{"spillIsOutvoted", 14, 8, 1, 2, 8, {kUpperHalfBlock, kBlue, kGreen}},
        HalvesCase{"oneColourIsABlankInIt", 8, 4, 4, 4, 8, {U' ', kRed, kRed}},
        // Lower half: 16 green pixels, 16 black ones: the tie shows the drawing.
        HalvesCase{"tieGoesToTheDrawing", 8, 4, 1, 2, 4, {kUpperHalfBlock, kBlue, kGreen}},
        // Lower half: 12 red pixels, 20 black ones.
        HalvesCase{"blackWinsWhenMore", 8, 4, 1, 4, 3, {kUpperHalfBlock, kBlue, kBlack}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CellPicture, UnreadableCellWithoutPixelsIsBlank) {
    TestFrame screen(80, 8);
    screen.cell(0, 0) = {U'\uFFFD', 0};
    Frame frame = screen.frame();
    frame.pixels = {};
    EXPECT_EQ(cellAt(pictureOf(frame), 0, 0), (TerminalCell{U' ', kBlack, kBlack}));
}

}  // namespace
}  // namespace bigdeal
