// The painter: what it writes makes a terminal show the picture, centred, after any series of
// pictures, sizes and lost screens, and it writes only what changed.
#include "backends/terminal/ScreenPainter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>

#include "VirtualTerminal.h"

namespace bigdeal {
namespace {

// Most tests hand a picture and a terminal size to a ScreenPainter, apply the returned bytes to a
// VirtualTerminal and compare its cells with the picture; others look into the bytes themselves.
// Painter and terminal both carry state from one call to the next: the painter writes differences
// from what it last drew, so its bytes make sense only on a terminal that got all the earlier
// ones, in order. Picture cells count from 0 and terminal cells from 1, so expected positions add
// the grid's top left corner, which is (3, 11) for 80 columns in a terminal of 100 by 30.
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kCyan{85, 255, 255};
const Rgb kBlue{0, 0, 170};
/// The upper half block, one of the characters of picture cells.
constexpr char32_t kHalfBlock = U'\u2580';

CellPicture blankPicture(int columns) {
    CellPicture picture;
    picture.columns = columns;
    picture.rows = 25;
    // One cell for each of the 25 rows times the columns, stored row after row; cellOf and
    // expectShows index by this layout.
    picture.cells.assign(static_cast<std::size_t>(columns * 25),
                         TerminalCell{U' ', kBlack, kBlack});
    return picture;
}

// Row and column count from 0 and must lie inside the picture: in 80 columns, (24, 79) is index 24
// * 80 + 79 = 1999, the last of 2000. The reference holds only until the cells are assigned anew.
TerminalCell& cellOf(CellPicture& picture, int row, int column) {
    return picture.cells[static_cast<std::size_t>(row * picture.columns + column)];
}

/// A blank shows only its background.
bool looksSame(const TerminalCell& shown, const TerminalCell& wanted) {
    // The foreground of a plain blank cannot be seen, so it may differ. An underlined blank shows
    // its line in the foreground colour and goes to the full comparison.
    if (wanted.character == U' ' && !wanted.underline) {
        return shown.character == U' ' && shown.background == wanted.background;
    }
    return shown == wanted;
}

/// Checks that the terminal shows the picture with its top left cell at (top, left), 1-based.
void expectShows(const VirtualTerminal& terminal, const CellPicture& picture, int top, int left) {
    for (int row = 0; row < picture.rows; ++row) {
        for (int column = 0; column < picture.columns; ++column) {
            const TerminalCell& wanted =
                picture.cells[static_cast<std::size_t>(row * picture.columns + column)];
            // A failed ASSERT leaves this helper at the first wrong cell, which keeps one
            // misplaced picture from reporting up to 2000 failures; the calling test still goes
            // on.
            ASSERT_TRUE(looksSame(terminal.at(top + row, left + column), wanted))
                << "cell " << row << "," << column;
        }
    }
}

/// The cell shows the screen's colour 0, never the terminal's own background.
bool showsBorder(const VirtualTerminal& terminal, int row, int column) {
    // Comparing the colour alone could not tell a painted black cell from one that merely has a
    // black default, hence the separate question whether it was touched.
    return !terminal.untouched(row, column) && terminal.at(row, column).character == U' ' &&
           terminal.at(row, column).background == kBlack;
}

// A painter and the terminal that receives everything it writes. The terminal stays at 100 by 30
// even where a test tells the painter another size.
struct Painting {
    ScreenPainter painter{ColourDepth::TrueColour};
    VirtualTerminal terminal{100, 30};

    std::string paint(const CellPicture& picture, TerminalSize size = {100, 30}) {
        std::string bytes = painter.paint(picture, size);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns the bytes.
        EXPECT_TRUE(terminal.apply(bytes));
        return bytes;
    }
};

TEST(ScreenPainter, EightyColumnsAreCentredInTheTerminal) {
    Painting painting;
    CellPicture picture = blankPicture(80);
    cellOf(picture, 0, 0) = {U'R', kWhite, kBlack};
    cellOf(picture, 24, 79) = {kHalfBlock, kBlue, kCyan};
    painting.paint(picture);
    // The margins are (30 - 25) / 2 = 2 rows, rounded down, and (100 - 80) / 2 = 10 columns, so
    // the grid covers rows 3 to 27 and columns 11 to 90. The border checks take cells directly
    // above, left and right of it.
    expectShows(painting.terminal, picture, 3, 11);
    EXPECT_TRUE(showsBorder(painting.terminal, 2, 50));
    EXPECT_TRUE(showsBorder(painting.terminal, 15, 10));
    EXPECT_TRUE(showsBorder(painting.terminal, 15, 91));
}

TEST(ScreenPainter, FortyColumnsAreCentredAndTheRestCleared) {
    Painting painting;
    CellPicture wide = blankPicture(80);
    cellOf(wide, 5, 0) = {U'x', kWhite, kBlack};
    painting.paint(wide);
    CellPicture narrow = blankPicture(40);
    cellOf(narrow, 8, 15) = {U'R', kWhite, kBlack};
    painting.paint(narrow);
    // Forty columns start at (100 - 40) / 2 + 1 = 31 and end at 70. Cell (8, 11) is where the wide
    // picture's x stood, row 5 + 3 and column 0 + 11, and (20, 71) is the first column right of
    // the new grid: both belonged to the wide picture and must be blank now.
    expectShows(painting.terminal, narrow, 3, 31);
    EXPECT_TRUE(showsBorder(painting.terminal, 8, 11));
    EXPECT_TRUE(showsBorder(painting.terminal, 20, 71));
}

// GNU screen erases in its own colours whatever the background in force: the cells beside the
// grid are painted, not only erased.
TEST(ScreenPainter, TheCellsBesideTheGridAreBlanksInColourZeroWhereErasingLeavesThemAsTheyWere) {
    for (const int columns : {80, 40}) {
        ScreenPainter painter{ColourDepth::TrueColour};
        VirtualTerminal terminal{100, 30, Erase::InDefaultColours};
        CellPicture picture = blankPicture(columns);
        cellOf(picture, 0, 0) = {U'R', kWhite, kBlack};
        ASSERT_TRUE(terminal.apply(painter.paint(picture, {100, 30})));
        const int left = (100 - columns) / 2 + 1;
        expectShows(terminal, picture, 3, left);
        for (int row = 1; row <= 30; ++row) {
            for (int column = 1; column <= 100; ++column) {
                // The upper bounds are exclusive: row 28 is 3 + 25, the first row below the grid.
                const bool inGrid =
                    row >= 3 && row < 28 && column >= left && column < left + columns;
                EXPECT_TRUE(inGrid || showsBorder(terminal, row, column))
                    << columns << " columns, cell " << row << "," << column;
            }
        }
    }
}

TEST(ScreenPainter, SamePictureAgainWritesNothing) {
    Painting painting;
    CellPicture picture = blankPicture(80);
    cellOf(picture, 3, 3) = {U'\u00fc', kWhite, kBlack};
    painting.paint(picture);
    // Empty means not even a cursor move or a colour sequence.
    EXPECT_EQ(painting.paint(picture), "");
}

TEST(ScreenPainter, OneChangedCellWritesOnlyThatCell) {
    Painting painting;
    CellPicture picture = blankPicture(80);
    painting.paint(picture);
    cellOf(picture, 10, 20) = {U'A', kWhite, kBlack};
    const std::string bytes = painting.paint(picture);
    // A cursor move of 8 bytes, a true-colour foreground of 19 and the letter come to 28, so the
    // limit leaves no room for redrawing neighbours. The move goes to row 10 + 3 = 13 and column
    // 20 + 11 = 31.
    EXPECT_LT(bytes.size(), 40u);
    EXPECT_NE(bytes.find("\x1b[13;31H"), std::string::npos);
    expectShows(painting.terminal, picture, 3, 11);
}

TEST(ScreenPainter, SeriesOfRandomChangesAlwaysShowsTheLatestPicture) {
    const std::array<Rgb, 4> colours = {kBlack, kWhite, kCyan, kBlue};
    const std::array<char32_t, 4> characters = {U' ', U'a', kHalfBlock, U'\u2588'};
    // A fixed seed, and remainders in place of library distributions, give the same series on each
    // platform, so a failing round can be repeated.
    std::mt19937 random(7);
    Painting painting;
    CellPicture picture = blankPicture(80);
    for (int round = 0; round < 50; ++round) {
        // From 0 to 199 changes on top of the previous round's picture; a cell may be hit twice or
        // get the value it already had.
        const int changes = static_cast<int>(random() % 200);
        for (int i = 0; i < changes; ++i) {
            TerminalCell& cell = picture.cells[random() % picture.cells.size()];
            cell = {characters[random() % 4], colours[random() % 4], colours[random() % 4],
                    random() % 5 == 0};
        }
        painting.paint(picture);
        expectShows(painting.terminal, picture, 3, 11);
    }
}

TEST(ScreenPainter, ForgottenScreenIsClearedAndDrawnWhole) {
    Painting painting;
    CellPicture picture = blankPicture(80);
    cellOf(picture, 0, 0) = {U'Z', kWhite, kBlack};
    painting.paint(picture);
    // The terminal is erased without the painter's knowledge. Unless it is told to forget, it
    // would take the unchanged picture for already shown and write nothing.
    ASSERT_TRUE(painting.terminal.apply("\x1b[0m\x1b[2J"));
    painting.painter.forget();
    const std::string bytes = painting.paint(picture);
    // A search backwards from position 0 finds only a match at the very start. The background must
    // be set before the erase, since the erased cells take the colour in force at that moment.
    EXPECT_EQ(bytes.rfind("\x1b[0;48;2;0;0;0m\x1b[2J", 0), 0u);
    expectShows(painting.terminal, picture, 3, 11);
}

TEST(ScreenPainter, SmallTerminalAsksToEnlargeOnceThenDrawsWhenLargeEnough) {
    Painting painting;
    CellPicture picture = blankPicture(80);
    cellOf(picture, 0, 0) = {U'Z', kWhite, kBlack};
    // One column too few, though the height would do; below, 24 rows are one too few at a
    // sufficient width.
    const std::string request = painting.paint(picture, {79, 30});
    EXPECT_TRUE(painting.painter.showsEnlargeRequest());
    EXPECT_NE(request.find("Bitte vergr\u00f6\u00dfern Sie das Fenster auf mindestens 80 \u00d7 25 "
                           "(jetzt 79 \u00d7 30)."),
              std::string::npos);
    // The request is repeated only when the size it names changes.
    EXPECT_EQ(painting.paint(picture, {79, 30}), "");
    EXPECT_NE(painting.paint(picture, {100, 24}).find("(jetzt 100 \u00d7 24)."), std::string::npos);
    // The picture is the same as before, but the request has stood on the screen meanwhile, so the
    // cells must be drawn again.
    painting.paint(picture, {100, 30});
    EXPECT_FALSE(painting.painter.showsEnlargeRequest());
    expectShows(painting.terminal, picture, 3, 11);
}

TEST(ScreenPainter, EnlargeRequestIsWrappedToTheTerminalWidth) {
    ScreenPainter painter(ColourDepth::TrueColour);
    VirtualTerminal terminal(30, 12);
    ASSERT_TRUE(terminal.apply(painter.paint(blankPicture(80), {30, 12})));
    std::string text;
    // Joins the rows into one text with their padding removed, so that the vertical position and
    // the places of the line breaks do not matter. Blank rows add nothing, and a break inside a
    // word would show as an extra space.
    for (int row = 1; row <= 12; ++row) {
        std::string line = terminal.rowText(row);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos) {
            text += (text.empty() ? "" : " ") + line.substr(start);
        }
    }
    // Every line fits in the 30 columns (the rows are no wider), and none breaks a size.
    EXPECT_EQ(text,
              "Bitte vergr\u00f6\u00dfern Sie das Fenster auf mindestens 80 \u00d7 25 (jetzt "
              "30 \u00d7 12).");
}

TEST(ScreenPainter, ExactlyEightyByTwentyFiveFits) {
    ScreenPainter painter(ColourDepth::TrueColour);
    VirtualTerminal terminal(80, 25);
    CellPicture picture = blankPicture(80);
    cellOf(picture, 24, 79) = {U'e', kWhite, kBlack};
    ASSERT_TRUE(terminal.apply(painter.paint(picture, {80, 25})));
    // No margin is left, so the grid starts at (1, 1) and the e lands in the bottom right corner,
    // where a careless write can make a terminal scroll.
    expectShows(terminal, picture, 1, 1);
}

TEST(ScreenPainter, PaletteDepthWritesXtermColourNumbers) {
    ScreenPainter painter(ColourDepth::Palette256);
    CellPicture picture = blankPicture(80);
    cellOf(picture, 0, 0) = {U'a', kWhite, kBlack};
    const std::string bytes = painter.paint(picture, {80, 25});
    // Black is 16 and white 16 + 36 * 5 + 6 * 5 + 5 = 231, both from the colour cube; the numbers
    // below 16 are left out because users can recolour them.
    EXPECT_EQ(bytes.rfind("\x1b[0;48;5;16m\x1b[2J", 0), 0u);
    EXPECT_NE(bytes.find("\x1b[38;5;231m"), std::string::npos);
    EXPECT_EQ(bytes.find(";2;"), std::string::npos);
}

struct NearestCase {
    Rgb colour;
    int number;
};

TEST(ScreenPainter, NearestPaletteColoursOfTheStandardColours) {
    // The cube has the levels 0, 95, 135, 175, 215 and 255, the grey ramp 8, 18 and so on in tens
    // from number 232. So 170, 85, 0 goes to levels 3, 1, 0, which is 16 + 108 + 6 = 130, while
    // grey 85 is nearer to the ramp's 88 (240) than to the cube's 95.
    const NearestCase cases[] = {
        {{0, 0, 0}, 16},      {{255, 255, 255}, 231}, {{0, 0, 170}, 19},      {{85, 85, 85}, 240},
        {{255, 85, 85}, 203}, {{170, 85, 0}, 130},    {{170, 170, 170}, 248}, {{85, 255, 255}, 87},
    };
    for (const NearestCase& c : cases) {
        EXPECT_EQ(nearestPaletteColour(c.colour), c.number)
            << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
    }
}

TEST(ScreenPainter, UnderlineIsSetForItsCellAndEndedAfterIt) {
    Painting painting;
    CellPicture picture = blankPicture(80);
    // The b follows directly, so the underline has to end between two neighbours of the same
    // colours; the blank at column 5 needs its line drawn although it has no character to show.
    cellOf(picture, 2, 2) = {U'a', kWhite, kBlack, true};
    cellOf(picture, 2, 3) = {U'b', kWhite, kBlack};
    cellOf(picture, 2, 5) = {U' ', kWhite, kBlack, true};
    painting.paint(picture);
    expectShows(painting.terminal, picture, 3, 11);
    // Character and colours stay the same, so the underline alone must count as a change.
    cellOf(picture, 2, 2).underline = false;
    painting.paint(picture);
    expectShows(painting.terminal, picture, 3, 11);
}

/// The parameters of every SGR sequence in the bytes.
std::vector<std::vector<int>> sgrParameters(const std::string& bytes) {
    std::vector<std::vector<int>> all;
    // Walks from one sequence start to the next and keeps those that end in m after digits and
    // semicolons: an ESC [ 0;48;5;16m gives 0, 48, 5, 16, while a cursor move ends in H and is
    // passed over.
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) != 0 || bytes[end] == ';')) {
            ++end;
        }
        if (end < bytes.size() && bytes[end] == 'm') {
            std::vector<int> numbers;
            std::istringstream in(bytes.substr(at + 2, end - at - 2));
            std::string number;
            while (std::getline(in, number, ';')) {
                // An omitted parameter counts as 0, as it does for a terminal.
                numbers.push_back(number.empty() ? 0 : std::stoi(number));
            }
            all.push_back(numbers);
        }
    }
    return all;
}

/// A standard colour and the SGR numbers of it as foreground and as background.
struct StandardCase {
    Rgb colour;
    int foreground;
    int background;
};

TEST(ScreenPainter, SixteenColoursTakeTheStandardNumbersOneToOne) {
    // A background is its foreground plus 10, and the bright half is the dark half plus 60: dark
    // grey is 30 + 60 = 90 and 40 + 60 = 100.
    const StandardCase cases[] = {
        {{0, 0, 0}, 30, 40},        {{0, 0, 170}, 34, 44},     {{0, 170, 0}, 32, 42},
        {{0, 170, 170}, 36, 46},    {{170, 0, 0}, 31, 41},     {{170, 0, 170}, 35, 45},
        {{170, 85, 0}, 33, 43},     {{170, 170, 170}, 37, 47}, {{85, 85, 85}, 90, 100},
        {{85, 85, 255}, 94, 104},   {{85, 255, 85}, 92, 102},  {{85, 255, 255}, 96, 106},
        {{255, 85, 85}, 91, 101},   {{255, 85, 255}, 95, 105}, {{255, 255, 85}, 93, 103},
        {{255, 255, 255}, 97, 107},
    };
    for (const StandardCase& c : cases) {
        // A new painter for each colour has nothing remembered, so it draws everything.
        ScreenPainter painter(ColourDepth::Standard16);
        CellPicture picture = blankPicture(80);
        // Black on the colour, then the colour on black: both layers are set.
        cellOf(picture, 0, 0) = {U'x', kBlack, c.colour};
        cellOf(picture, 0, 1) = {U'x', c.colour, kBlack};
        const auto sequences = sgrParameters(painter.paint(picture, {80, 25}));
        bool foreground = false;
        bool background = false;
        for (const std::vector<int>& numbers : sequences) {
            for (const int number : numbers) {
                // A 38 or 48, which would begin a palette or true-colour sequence, falls outside
                // these ranges and fails here.
                EXPECT_TRUE(number == 0 || (number >= 30 && number <= 37) ||
                            (number >= 40 && number <= 47) || (number >= 90 && number <= 97) ||
                            (number >= 100 && number <= 107))
                    << number;
                foreground = foreground || number == c.foreground;
                background = background || number == c.background;
            }
        }
        EXPECT_TRUE(foreground) << c.foreground;
        EXPECT_TRUE(background) << c.background;
    }
}

}  // namespace
}  // namespace bigdeal
