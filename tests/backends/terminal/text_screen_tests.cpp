// The text alone, as a screen reader reads the terminal: the characters of the text cells,
// blanks for drawings, the cursor where the player types, and each change as whole rows.
#include "backends/terminal/TextScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "TestFrame.h"

namespace bigdeal {
namespace {

/// Sets the row's cells from column 0 to the characters.
void write(TestFrame& screen, int row, const std::u32string& text) {
    // Each char32_t fills one cell, so an umlaut takes one column although it is two bytes in
    // UTF-8. The text must fit the row's width.
    for (std::size_t column = 0; column < text.size(); ++column) {
        screen.cell(row, static_cast<int>(column)) = {text[column], 15};
    }
}

struct RowCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    std::u32string cells;
    std::string row;
};

class TextRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(TextRows, ReadAsTheirCharactersWithDrawingsAsBlanks) {
    TestFrame screen(80, 14);
    write(screen, 3, GetParam().cells);
    const TextPicture picture = textPictureOf(screen.frame());
    // Fatal on failure, because the rows are indexed below.
    ASSERT_EQ(picture.rows.size(), 25u);
    EXPECT_EQ(picture.rows[3], GetParam().row);
    EXPECT_EQ(picture.rows[2], "");
}

// In PictureCells two drawings and a blank give three blanks before the 1. U+24FF and U+25A0 lie
// just outside U+2500 to U+259F, so they stay.
INSTANTIATE_TEST_SUITE_P(
    Cells, TextRows,
    ::testing::Values(
        RowCase{"Umlauts", U"Welche Kiste m\u00f6chten Sie?", "Welche Kiste m\u00f6chten Sie?"},
        RowCase{"PictureCells", U"\uFFFD\uFFFD 1 \uFFFD 2", "   1   2"},
        RowCase{"BlockAndBoxCharacters", U"\u2588\u2580\u2590\u2500 7 \u2551\u259F", "     7"},
        RowCase{"TrailingDrawing", U"Ja \u2588\u2588", "Ja"},
        RowCase{"LastCharacterBesideTheBoxRange", U"\u24FF\u25A0", "\u24FF\u25A0"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TextCursor, StandsAtTheLineEditorsCursorWhileALineIsTyped) {
    TestFrame screen(80, 14);
    Frame frame = screen.frame();
    frame.cursorRow = 1;
    frame.cursorColumn = 27;
    frame.wait = WaitKind::Line;
    EXPECT_EQ(textPictureOf(frame).cursor, (TerminalPosition{1, 27}));
    // The frame's own cursor still says column 27, so the 29 can only come from the edit cursor.
    frame.wait = WaitKind::Edit;
    frame.editCursor = {1, 29, false, 15};
    EXPECT_EQ(textPictureOf(frame).cursor, (TerminalPosition{1, 29}));
}

TEST(TextPainter, WritesEachChangedRowWholeAndNothingElse) {
    TestFrame screen(80, 14);
    write(screen, 0, U"Welche Kiste m\u00f6chten Sie?");
    write(screen, 2, U"Publikum: ' 2 !'");
    TextPicture picture = textPictureOf(screen.frame());
    picture.cursor = {1, 27};
    TextPainter painter;
    const TerminalSize size{100, 30};

    // The first painting clears the screen, then writes only rows with text: index 0 goes to
    // terminal row 1, index 2 to row 3. The cursor is placed last, since writing rows moves it.
    EXPECT_EQ(painter.paint(picture, size),
              "\x1b[0m\x1b[2J\x1b[1;1HWelche Kiste m\u00f6chten Sie?\x1b[K"
              "\x1b[3;1HPublikum: ' 2 !'\x1b[K\x1b[1;27H\x1b[?25h");
    EXPECT_EQ(painter.paint(picture, size), "");

    picture.rows[0] += " 1";
    picture.cursor = {1, 28};
    picture.rows[2].clear();
    // The emptied row is sent as a bare erase, or its old text would stay. The cursor already
    // shows, so ?25h is not repeated.
    EXPECT_EQ(painter.paint(picture, size),
              "\x1b[1;1HWelche Kiste m\u00f6chten Sie? 1\x1b[K\x1b[3;1H\x1b[K\x1b[1;28H");

    picture.cursor = {1, 27};
    EXPECT_EQ(painter.paint(picture, size), "\x1b[1;27H");

    // Without this the unchanged picture would give an empty string. The reset and the clear are
    // four bytes each, hence the 8.
    painter.forget();
    EXPECT_EQ(painter.paint(picture, size).substr(0, 8), "\x1b[0m\x1b[2J");
}

}  // namespace
}  // namespace bigdeal
