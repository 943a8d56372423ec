// The terminal cells of a frame: glyphs stay characters, pictures become the block character
// and the two colours that best match each cell, the cursor shows the character under it.
#include "backends/terminal/CellPicture.h"

#include <gtest/gtest.h>

#include <array>

#include "TestFrame.h"

namespace bigdeal {
namespace {

const Rgb kBlack = kStandardColours[0];
const Rgb kWhite = kStandardColours[15];

TerminalCell cellAt(const CellPicture& picture, int row, int column) {
    return picture.cells[static_cast<std::size_t>(row * picture.columns + column)];
}

TEST(CellPicture, BlankAndGlyphCellsStandOnColourZero) {
    TestFrame screen(80, 14);
    screen.cell(0, 1) = {U'\u00e4', 15};
    screen.cell(0, 2) = {U'\u263a', 3};
    BlockSymbols blocks;
    const CellPicture picture = pictureOf(screen.frame(), blocks);
    ASSERT_EQ(picture.columns, 80);
    ASSERT_EQ(picture.rows, 25);
    ASSERT_EQ(picture.cells.size(), 80u * 25u);
    EXPECT_EQ(cellAt(picture, 0, 0), (TerminalCell{U' ', kBlack, kBlack}));
    EXPECT_EQ(cellAt(picture, 0, 1), (TerminalCell{U'\u00e4', kStandardColours[15], kBlack}));
    EXPECT_EQ(cellAt(picture, 0, 2), (TerminalCell{U'\u263a', kStandardColours[3], kBlack}));
}

TEST(CellPicture, FullBlockGlyphIsABlankInItsColour) {
    TestFrame screen(80, 8);
    screen.cell(4, 4) = {U'\u2588', 1};
    BlockSymbols blocks;
    EXPECT_EQ(cellAt(pictureOf(screen.frame(), blocks), 4, 4),
              (TerminalCell{U' ', kStandardColours[1], kStandardColours[1]}));
}

TEST(CellPicture, UpperHalfBlockGlyphIsTheLowerHalfInSwappedColours) {
    TestFrame screen(80, 8);
    screen.cell(4, 4) = {U'\u2580', 14};
    BlockSymbols blocks;
    EXPECT_EQ(cellAt(pictureOf(screen.frame(), blocks), 4, 4),
              (TerminalCell{U'\u2584', kBlack, kStandardColours[14]}));
}

/// The quadrants (top left, top right, bottom left, bottom right) that a block character
/// covers with its foreground; the characters a picture cell may be.
struct BlockShape {
    char32_t character;
    std::array<bool, 4> covered;
};

constexpr std::array<BlockShape, 15> kBlockShapes = {{
    {U' ', {false, false, false, false}},
    {U'\u2580', {true, true, false, false}},
    {U'\u2584', {false, false, true, true}},
    {U'\u258c', {true, false, true, false}},
    {U'\u2590', {false, true, false, true}},
    {U'\u2596', {false, false, true, false}},
    {U'\u2597', {false, false, false, true}},
    {U'\u2598', {true, false, false, false}},
    {U'\u2599', {true, false, true, true}},
    {U'\u259a', {true, false, false, true}},
    {U'\u259b', {true, true, true, false}},
    {U'\u259c', {true, true, false, true}},
    {U'\u259d', {false, true, false, false}},
    {U'\u259e', {false, true, true, false}},
    {U'\u259f', {false, true, true, true}},
}};

/// The colour that each quadrant of the cell shows; nullopt for a character that is no
/// picture cell's.
std::optional<std::array<Rgb, 4>> quadrantsShown(const TerminalCell& cell) {
    for (const BlockShape& shape : kBlockShapes) {
        if (shape.character == cell.character) {
            std::array<Rgb, 4> shown{};
            for (std::size_t i = 0; i < 4; ++i) {
                shown[i] = shape.covered[i] ? cell.foreground : cell.background;
            }
            return shown;
        }
    }
    return std::nullopt;
}

/// A picture cell whose quadrants are painted in colour numbers.
struct QuadrantCase {
    const char* name;
    int cellHeight;
    std::array<std::uint8_t, 4> colours;  ///< top left, top right, bottom left, bottom right
};

void PrintTo(const QuadrantCase& c, std::ostream* os) {
    *os << c.name;
}

class CellPictureBlocks : public ::testing::TestWithParam<QuadrantCase> {};

TEST_P(CellPictureBlocks, ShowEveryQuadrantInItsColour) {
    const QuadrantCase& c = GetParam();
    TestFrame screen(80, c.cellHeight);
    const int top = 3 * c.cellHeight;
    const int left = 5 * 8;
    const int half = c.cellHeight / 2;
    screen.fill(left, top, left + 4, top + half, c.colours[0]);
    screen.fill(left + 4, top, left + 8, top + half, c.colours[1]);
    screen.fill(left, top + half, left + 4, top + c.cellHeight, c.colours[2]);
    screen.fill(left + 4, top + half, left + 8, top + c.cellHeight, c.colours[3]);
    screen.cell(3, 5) = {U'\uFFFD', 0};
    BlockSymbols blocks;
    const TerminalCell cell = cellAt(pictureOf(screen.frame(), blocks), 3, 5);
    const auto shown = quadrantsShown(cell);
    ASSERT_TRUE(shown.has_value()) << "U+" << std::hex << static_cast<int>(cell.character);
    for (std::size_t i = 0; i < 4; ++i) {
        const Rgb wanted = kStandardColours[c.colours[i]];
        EXPECT_EQ((*shown)[i], wanted) << "quadrant " << i;
    }
    // The foreground never covers the whole top edge: TrueType fonts leave the top pixel row
    // of such a glyph unpainted, a line in the background colour.
    for (const BlockShape& shape : kBlockShapes) {
        if (shape.character == cell.character) {
            EXPECT_FALSE(shape.covered[0] && shape.covered[1]);
        }
    }
    // One colour is a blank on it: no font leaves gaps around a full block.
    if (c.colours[0] == c.colours[1] && c.colours[1] == c.colours[2] &&
        c.colours[2] == c.colours[3]) {
        EXPECT_EQ(cell.character, U' ');
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CellPictureBlocks,
                         ::testing::Values(QuadrantCase{"oneColour", 8, {4, 4, 4, 4}},
                                           QuadrantCase{"oneColourTall", 14, {1, 1, 1, 1}},
                                           QuadrantCase{"leftAndRight", 8, {1, 2, 1, 2}},
                                           QuadrantCase{"leftAndRightTall", 14, {12, 4, 12, 4}},
                                           QuadrantCase{"topAndBottom", 8, {1, 2, 2, 2}},
                                           QuadrantCase{"topAndBottomTall", 14, {9, 9, 1, 1}},
                                           QuadrantCase{"cornerOnBlack", 8, {0, 0, 0, 4}},
                                           QuadrantCase{"cornerOnBlackTall", 14, {2, 0, 0, 0}},
                                           QuadrantCase{"threeQuadrants", 8, {14, 14, 0, 14}},
                                           QuadrantCase{"diagonal", 8, {14, 1, 1, 14}},
                                           QuadrantCase{"topOnBlack", 14, {6, 6, 0, 0}},
                                           QuadrantCase{"threeWithTop", 8, {5, 5, 5, 0}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CellPicture, UnreadableCellWithoutPixelsIsBlank) {
    TestFrame screen(80, 8);
    screen.cell(0, 0) = {U'\uFFFD', 0};
    Frame frame = screen.frame();
    frame.pixels = {};
    BlockSymbols blocks;
    EXPECT_EQ(cellAt(pictureOf(frame, blocks), 0, 0), (TerminalCell{U' ', kBlack, kBlack}));
}

TEST(CellPicture, PictureCellsAreFoundAgainWhenOnlyTextChanged) {
    TestFrame screen(80, 8);
    screen.fill(0, 0, 4, 8, 1);
    screen.cell(0, 0) = {U'\uFFFD', 0};
    BlockSymbols blocks;
    const TerminalCell first = cellAt(pictureOf(screen.frame(), blocks), 0, 0);
    screen.cell(5, 5) = {U'x', 15};
    const CellPicture second = pictureOf(screen.frame(), blocks);
    EXPECT_EQ(cellAt(second, 0, 0), first);
    EXPECT_EQ(cellAt(second, 5, 5).character, U'x');
    // The picture cell changes: it is found anew.
    screen.fill(0, 0, 8, 8, 2);
    EXPECT_EQ(cellAt(pictureOf(screen.frame(), blocks), 0, 0),
              (TerminalCell{U' ', kStandardColours[2], kStandardColours[2]}));
}

/// The cell under the line editor's cursor, as a reading and a mode.
struct CursorCase {
    const char* name;
    CellReading reading;
    bool insertMode;
    TerminalCell expected;
};

void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << c.name;
}

class CellPictureCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CellPictureCursor, ShowsTheCharacterUnderIt) {
    const CursorCase& c = GetParam();
    TestFrame screen(80, 14);
    screen.cell(6, 9) = c.reading;
    Frame frame = screen.frame();
    frame.wait = WaitKind::Edit;
    frame.editCursor = {7, 10, c.insertMode, 15};
    BlockSymbols blocks;
    EXPECT_EQ(cellAt(pictureOf(frame, blocks), 6, 9), c.expected);
    // Without a cursor, the same cell is plain text.
    frame.editCursor = {};
    EXPECT_FALSE(cellAt(pictureOf(frame, blocks), 6, 9).underline);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellPictureCursor,
    ::testing::Values(
        // Reverse video, as the inverted pixels show it.
        CursorCase{"overtypeOnALetter", {U'a', 15}, false, {U'a', kBlack, kWhite}},
        CursorCase{"overtypeOnABlank", {U' ', 0}, false, {U' ', kWhite, kWhite}},
        CursorCase{
            "overtypeOnAColouredLetter", {U'b', 14}, false, {U'b', kStandardColours[1], kWhite}},
        // Underlined, in its colours, on a grey that contrasts with the letter in every palette
        // of 16 colours, where light grey is nearly white: seen on descenders too, and unlike
        // overtype.
        CursorCase{"insertOnALetter", {U'a', 15}, true, {U'a', kWhite, kStandardColours[8], true}},
        CursorCase{
            "insertOnADescender", {U'g', 15}, true, {U'g', kWhite, kStandardColours[8], true}},
        CursorCase{"insertOnABlank", {U' ', 0}, true, {U' ', kWhite, kStandardColours[8], true}},
        CursorCase{"insertOnAColouredLetter",
                   {U'b', 14},
                   true,
                   {U'b', kStandardColours[14], kStandardColours[8], true}},
        CursorCase{"insertOnALightGreyLetter",
                   {U'c', 7},
                   true,
                   {U'c', kStandardColours[7], kStandardColours[8], true}},
        CursorCase{"insertOnADarkLetter",
                   {U'd', 1},
                   true,
                   {U'd', kStandardColours[1], kStandardColours[7], true}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace bigdeal
