// The two fonts: a glyph of its own for every code, the shapes of codes that the console fonts
// the data comes from get wrong, and box-drawing pieces that meet their neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "console/Font.h"

namespace bigdeal {
namespace {

// Turns the glyph bytes of both fonts, 8 and 14 rows high, into rows of text and checks them in
// three ways. Each code must have a picture that no other code shares, apart from the blanks;
// chosen codes must match pictures written out by hand; and box-drawing pieces must have exactly
// the right pixels at their four edges. The tests share no state, and all of them read the fonts
// through `picture`, so a mistake there would affect each result.
constexpr int kCellHeights[] = {8, 14};

/// A glyph as rows of '#' (a pixel) and '.', top to bottom.
std::vector<std::string> picture(std::uint8_t code, int cellHeight) {
    std::vector<std::string> rows;
    for (const std::uint8_t bits : glyphRows(code, cellHeight)) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            // The highest bit is the leftmost pixel, so a row byte of 0xE0 becomes "###.....".
            row += (bits & (0x80 >> x)) != 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The test compares this with the actual picture in both directions: these three codes must be
// empty and no other code may be.
bool isBlank(std::uint8_t code) {
    return code == 0 || code == 32 || code == 255;
}

TEST(Font, EveryCodeHasAGlyphOfItsOwnButTheThreeBlanks) {
    for (const int height : kCellHeights) {
        SCOPED_TRACE(std::to_string(height) + " rows");
        // Maps each picture to the code that had it first. It starts empty for each height,
        // because a code is only compared with others of the same font.
        std::map<std::vector<std::string>, int> codeOfPicture;
        // The counter is an `int` because an 8-bit one would wrap from 255 to 0 and the loop would
        // never end.
        for (int code = 0; code < 256; ++code) {
            const auto byte = static_cast<std::uint8_t>(code);
            const std::vector<std::string> rows = picture(byte, height);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(height));
            const bool blank =
                std::ranges::all_of(rows, [](const std::string& row) { return row == "........"; });
            EXPECT_EQ(blank, isBlank(byte)) << "code " << code;
            // The blanks are left out, since they all have the same empty picture and would be
            // reported as sharing a glyph.
            if (!blank) {
                // `emplace` keeps an entry that is already there, so on a clash `it` still points
                // to the earlier code and the message can name both.
                const auto [it, added] = codeOfPicture.emplace(rows, code);
                EXPECT_TRUE(added)
                    << "codes " << it->second << " and " << code << " share one glyph";
            }
        }
    }
}

struct GlyphCase {
    const char* what;
    std::uint8_t code;
    // The number of rows also selects the font, 8 or 14, so a picture with a row too many or too
    // few asks for a wrong height.
    std::vector<std::string> rows;
};

// Codes that the source fonts draw as a near character, a wrong one or not at all.
const GlyphCase kGlyphCases[] = {
    {"► of 8 rows, not →",
     16,
     {"#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......",
      "........"}},
    {"◄ of 14 rows, not ←",
     17,
     {"........", "........", "........", "........", ".....##.", "...####.", ".######.",
      "#######.", ".######.", "...####.", ".....##.", "........", "........", "........"}},
    {"¶ of 14 rows, not blank",
     20,
     {"........", "........", "........", ".#######", "##.##.##", "##.##.##", "##.##.##",
      ".####.##", "...##.##", "...##.##", "...##.##", "...##.##", "........", "........"}},
    {"▲ of 8 rows, not ↑",
     30,
     {"........", "...##...", "..####..", ".######.", "########", "########", "........",
      "........"}},
    {"╡ of 8 rows, not ┤",
     181,
     {"...##...", "...##...", "#####...", "...##...", "#####...", "...##...", "...##...",
      "...##..."}},
    {"╢ of 14 rows, not ┤",
     182,
     {"..##.##.", "..##.##.", "..##.##.", "..##.##.", "..##.##.", "..##.##.", "..##.##.",
      "####.##.", "..##.##.", "..##.##.", "..##.##.", "..##.##.", "..##.##.", "..##.##."}},
    {"α of 8 rows, not ß",
     224,
     {"........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.",
      "........"}},
    {"Γ of 8 rows, not ├",
     226,
     {"#######.", "##...##.", "##......", "##......", "##......", "##......", "##......",
      "........"}},
    {"Ω of 8 rows, not ┘",
     234,
     {"..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.",
      "........"}},
    {"∞ of 14 rows, not blank",
     236,
     {"........", "........", "........", "........", "........", ".######.", "##.##.##",
      "##.##.##", "##.##.##", ".######.", "........", "........", "........", "........"}},
    {"φ of 8 rows, not ÷",
     237,
     {".....##.", "....##..", ".######.", "##.##.##", "##.##.##", ".######.", ".##.....",
      "##......"}},
};

TEST(Font, CodesTheSourceFontsGetWrongHaveTheirOwnShape) {
    for (const GlyphCase& glyph : kGlyphCases) {
        SCOPED_TRACE(glyph.what);
        EXPECT_EQ(picture(glyph.code, static_cast<int>(glyph.rows.size())), glyph.rows);
    }
}

// The lines that leave a box-drawing piece at its top, bottom, left and right edge: 's'
// single, 'd' double, '.' none.
struct BoxPiece {
    // For example, 181 with "ssd." has a single line up and down, a double line to the left and
    // nothing on the right.
    std::uint8_t code;
    const char* arms;
};

// Covers the codes 179 to 218 without a gap, including the four straight lines that serve as the
// measure for the rest.
const BoxPiece kBoxPieces[] = {
    {179, "ss.."},  // │
    {180, "sss."},  // ┤
    {181, "ssd."},  // ╡
    {182, "dds."},  // ╢
    {183, ".ds."},  // ╖
    {184, ".sd."},  // ╕
    {185, "ddd."},  // ╣
    {186, "dd.."},  // ║
    {187, ".dd."},  // ╗
    {188, "d.d."},  // ╝
    {189, "d.s."},  // ╜
    {190, "s.d."},  // ╛
    {191, ".ss."},  // ┐
    {192, "s..s"},  // └
    {193, "s.ss"},  // ┴
    {194, ".sss"},  // ┬
    {195, "ss.s"},  // ├
    {196, "..ss"},  // ─
    {197, "ssss"},  // ┼
    {198, "ss.d"},  // ╞
    {199, "dd.s"},  // ╟
    {200, "d..d"},  // ╚
    {201, ".d.d"},  // ╔
    {202, "d.dd"},  // ╩
    {203, ".ddd"},  // ╦
    {204, "dd.d"},  // ╠
    {205, "..dd"},  // ═
    {206, "dddd"},  // ╬
    {207, "s.dd"},  // ╧
    {208, "d.ss"},  // ╨
    {209, ".sdd"},  // ╤
    {210, ".dss"},  // ╥
    {211, "d..s"},  // ╙
    {212, "s..d"},  // ╘
    {213, ".s.d"},  // ╒
    {214, ".d.s"},  // ╓
    {215, "ddss"},  // ╫
    {216, "ssdd"},  // ╪
    {217, "s.s."},  // ┘
    {218, ".s.s"},  // ┌
};

/// The pixels of a glyph's edge: 0 top row, 1 bottom row, 2 left column, 3 right column.
std::string edge(std::uint8_t code, int cellHeight, int side) {
    // Rows are read from left to right and give 8 characters; columns are read from top to bottom
    // and give one for each row of the cell. Edges are therefore comparable only for the same side
    // and height.
    const std::vector<std::string> rows = picture(code, cellHeight);
    if (side < 2) {
        return side == 0 ? rows.front() : rows.back();
    }
    std::string column;
    for (const std::string& row : rows) {
        column += row[side == 2 ? 0 : 7];
    }
    return column;
}

// Takes the straight single and double lines as the measure: wherever a piece has an arm, its edge
// must equal that of the line pixel for pixel, so two neighbours continue each other without a
// step or a stray pixel.
TEST(Font, BoxDrawingPiecesMeetTheSingleAndDoubleLines) {
    constexpr std::uint8_t kVertical[] = {179, 186};    // │ ║
    constexpr std::uint8_t kHorizontal[] = {196, 205};  // ─ ═
    for (const int height : kCellHeights) {
        for (int side = 0; side < 4; ++side) {
            // The vertical lines reach the top and bottom edges, the horizontal ones the left and
            // right edges, so each side is measured by the lines that cross it.
            const std::uint8_t* lines = side < 2 ? kVertical : kHorizontal;
            const std::string single = edge(lines[0], height, side);
            const std::string twin = edge(lines[1], height, side);
            // If both lines had the same edge, a piece with the wrong kind of arm would pass
            // unnoticed.
            ASSERT_NE(single, twin) << height << " rows: single and double lines look alike";
            for (const BoxPiece& piece : kBoxPieces) {
                SCOPED_TRACE(std::to_string(height) + " rows, code " + std::to_string(piece.code) +
                             ", edge " + "tblr"[side]);
                const char arm = piece.arms[side];
                // An edge without an arm must be completely empty. The parentheses matter, as
                // braces would ask for a string made from a list of characters.
                const std::string none(single.size(), '.');
                EXPECT_EQ(edge(piece.code, height, side), arm == 's'   ? single
                                                          : arm == 'd' ? twin
                                                                       : none);
            }
        }
    }
}

}  // namespace
}  // namespace bigdeal
