// Display modes and text output: where a printed text finally stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "console/Console.h"
#include "support/ScreenText.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

using support::screenRow;
using support::ScriptedHost;

// No mode is selected here, since the tests differ in the mode they need: 40 columns in mode 1 and
// 80 in modes 2, 8 and 9.
class ScreenTest : public ::testing::Test {
  protected:
    std::string row(int number) const { return screenRow(console, number); }
    // The row with its trailing blanks removed.
    std::string trimmed(int number) const {
        std::string text = row(number);
        // For a blank row npos + 1 is 0, so everything is erased and the result is "".
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // The column can be one more than the width, such as 41 in mode 1, while a wrap is pending.
    std::pair<int, int> cursor() const {
        return {console.display().cursorRow, console.display().cursorColumn};
    }

    ScriptedHost host;
    Console console{host};
};

TEST_F(ScreenTest, SelectingTheModeInForceChangesNothing) {
    console.selectMode(1);
    console.setCursor(5, 7);
    console.printText("x", false);
    // A copy, so the comparison below is with the picture as it was before the second call.
    const auto pixels = console.display().pixels.pixels();
    console.selectMode(1);
    EXPECT_EQ(console.display().pixels.pixels(), pixels);
    EXPECT_EQ(cursor(), std::make_pair(5, 8));
}

TEST_F(ScreenTest, SwitchingModeBlanksTheScreenAndHomesTheCursor) {
    struct Switch {
        int from;
        int to;
        int width;
        int height;
    };
    // Down to a smaller screen, up to a larger one, and each back again.
    for (const Switch& change :
         {Switch{9, 8, 640, 200}, Switch{8, 9, 640, 350}, Switch{9, 1, 320, 200},
          Switch{1, 9, 640, 350}, Switch{1, 2, 640, 200}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << change.from << " to " << change.to);
        console.selectMode(change.from);
        // Flood filling the blank screen colours it throughout. A switch that blanked just part of
        // it, or kept old pixels after a change of size, would show up below.
        console.floodFill(PointCoordinate{std::int16_t{1}, std::int16_t{1}}, 3);
        console.setCursor(5, 7);
        console.printText("x", false);
        console.selectMode(change.to);
        EXPECT_EQ(console.display().pixels.width(), change.width);
        EXPECT_EQ(console.display().pixels.height(), change.height);
        // The buffer must follow the new size in both directions: 640 * 350 = 224000 pixels in
        // mode 9, but 320 * 200 = 64000 in mode 1.
        EXPECT_EQ(console.display().pixels.pixels().size(),
                  static_cast<std::size_t>(change.width * change.height));
        EXPECT_TRUE(std::ranges::all_of(console.display().pixels.pixels(),
                                        [](std::uint8_t p) { return p == 0; }));
        EXPECT_EQ(cursor(), std::make_pair(1, 1));
        // The graphics position goes to the middle of the new screen, for example (160, 100) after
        // a switch to mode 1.
        EXPECT_EQ(console.display().lastPoint, (Point{change.width / 2, change.height / 2}));
    }
}

TEST_F(ScreenTest, LineEndOnRow24ScrollsTheRoundHeadingUpOneRow) {
    console.selectMode(1);
    console.setCursor(10, 16);
    console.printText("Runde", false);
    // The integer brings its own sign place and trailing blank, so "Runde" and 3 read "Runde 3 "
    // with no blank printed in between.
    console.printInteger(3, true);
    console.setCursor(24, 8);
    // The line end on row 24 moves the whole window up: the heading goes from row 10 to 9 and this
    // text from 24 to 23. A heading that must end up in a certain row has to be printed one row
    // lower.
    console.printText(cp437("<a> drücken um anzufangen"), true);
    EXPECT_EQ(row(9).substr(15, 8), "Runde 3 ");
    EXPECT_EQ(trimmed(9), std::string(15, ' ') + "Runde 3");
    EXPECT_EQ(trimmed(23), std::string(7, ' ') + "<a> drücken um anzufangen");
    EXPECT_EQ(trimmed(10), "");
    EXPECT_EQ(trimmed(24), "");
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ScreenTest, LineEndOnRow25ScrollsTheWindowAndLeavesRow25) {
    console.selectMode(9);
    console.setCursor(1, 1);
    console.printText("top", false);
    console.setCursor(24, 1);
    console.printText("bottom", false);
    console.setCursor(25, 1);
    // Row 25 lies outside the scrolling window. Its line end scrolls rows 1 to 24, so "top" is
    // lost and "bottom" moves to row 23, while "status" stays and the cursor goes to row 24.
    console.printText("status", true);
    EXPECT_EQ(trimmed(23), "bottom");
    EXPECT_EQ(trimmed(24), "");
    EXPECT_EQ(trimmed(25), "status");
    EXPECT_EQ(trimmed(1), "");
    EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ScreenTest, EachWaitTellsTheRowsWrittenSinceTheWaitBefore) {
    host.type({"a", "a", "a"});
    console.selectMode(9);
    console.setCursor(1, 1);
    console.printText("top", false);
    // The same text again is written again.
    console.setCursor(3, 1);
    console.printText("Publikum", false);
    console.setCursor(3, 1);
    console.printText("Publikum", false);
    console.setCursor(25, 1);
    console.printText("x", false);
    // Scrolls rows 1 to 24 up: the marks go with the rows, row 1's out of the window.
    console.setCursor(24, 1);
    console.printText("bottom", true);
    // Nothing is written between the first wait and the second, so the second frame must report no
    // rows: a wait uses up the marks.
    console.waitForKey("a");
    console.waitForKey("a");
    // What a clear blanks holds nothing written.
    console.setCursor(5, 1);
    console.printText("y", false);
    console.clearScreen();
    console.waitForKey("a");
    ASSERT_EQ(host.frames.size(), 3u);
    // Bit n stands for row n + 1. After the scroll "Publikum" is in row 2 (bit 1) and "bottom" in
    // row 23 (bit 22). Row 25 does not scroll and keeps bit 24.
    EXPECT_EQ(host.frames[0].frame.writtenRows, 1u << 1 | 1u << 22 | 1u << 24);
    EXPECT_EQ(host.frames[1].frame.writtenRows, 0u);
    // The y was written and then cleared before this wait, so its mark is gone too.
    EXPECT_EQ(host.frames[2].frame.writtenRows, 0u);
}

TEST_F(ScreenTest, AnItemThatFillsTheRowLeavesAPendingWrapAndOneLineEndMovesDownOnce) {
    console.selectMode(1);
    // Ten characters from column 31 end exactly at the margin of the 40 columns.
    console.setCursor(5, 31);
    console.printText("0123456789", false);
    EXPECT_EQ(cursor(), std::make_pair(5, 41));
    // Completes the pending wrap and adds no row of its own. If the wrap were done right after the
    // last character, the cursor would now be in row 7.
    console.lineEnd();
    EXPECT_EQ(cursor(), std::make_pair(6, 1));
    console.setCursor(5, 31);
    console.printText("0123456789", false);
    console.printText("next", false);
    // Without a line end in between, the next text completes the wrap itself and starts in column
    // 1.
    EXPECT_EQ(trimmed(6), "next");
}

TEST_F(ScreenTest, AnItemLongerThanTheFreeColumnsStartsOnTheNextRow) {
    struct Case {
        int row;
        int column;
        std::size_t length;
        int startRow;  // where the item's first character stands afterwards
        int startColumn;
    };
    // The free columns run from the cursor to the margin: from column 6 they are 40 - 5 = 35, and
    // from column 30 they are 11.
    const Case cases[] = {
        {12, 6, 36, 13, 1},   // a 36-character name in mode 1: only 35 columns are free
        {12, 6, 35, 12, 6},   // exactly fits
        {24, 30, 20, 24, 1},  // on row 24 the move to the next row scrolls first
        {25, 30, 20, 24, 1},  // and from row 25 too, row 25 is left behind
        {12, 1, 50, 12, 1},   // from column 1 it starts there and wraps at the margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "row " << c.row << " column " << c.column << " length " << c.length);
        // Selecting mode 1 again would do nothing, so the detour through mode 2 is what blanks the
        // screen between the cases.
        console.selectMode(2);
        console.selectMode(1);
        console.setCursor(c.row, c.column);
        // The A marks the first character, so one cell is enough to tell where the item starts.
        Text item = "A";
        item += Text(c.length - 1, 'b');
        console.printText(item, false);
        EXPECT_EQ(row(c.startRow)[static_cast<std::size_t>(c.startColumn - 1)], 'A');
    }
}

TEST_F(ScreenTest, WrappedItemContinuesAtColumnOneOfTheNextRow) {
    console.selectMode(1);
    console.setCursor(3, 1);
    // The item starts in column 1, where moving to the next row would gain no room, so it is split
    // after 40 characters.
    console.printText(Text(40, 'a') + "bc", false);
    EXPECT_EQ(row(3), std::string(40, 'a'));
    EXPECT_EQ(trimmed(4), "bc");
    EXPECT_EQ(cursor(), std::make_pair(4, 3));
}

TEST_F(ScreenTest, IntegersHaveASignPlaceAndOneTrailingBlank) {
    const std::pair<std::int16_t, std::string> cases[] = {
        {0, " 0 "}, {5, " 5 "}, {-5, "-5 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
    console.selectMode(9);
    for (const auto& [value, expected] : cases) {
        console.setCursor(1, 1);
        // The x's below the number show which cells it writes: the trailing blank must replace
        // one, and the cell after it must still be an x.
        console.printText(Text(10, 'x'), false);
        console.setCursor(1, 1);
        console.printInteger(value, false);
        EXPECT_EQ(row(1).substr(0, expected.size() + 1), expected + "x") << value;
        // The cursor stands behind the trailing blank: column 4 for " 5 " and column 8 for "-32768
        // ".
        EXPECT_EQ(cursor(), std::make_pair(1, static_cast<int>(expected.size()) + 1));
    }
}

TEST_F(ScreenTest, TheIntegerItemCountsItsBlanksInTheFitCheck) {
    console.selectMode(1);
    console.setCursor(2, 36);
    console.printInteger(1234, false);  // " 1234 " is 6 characters, 5 are free
    // The four digits alone would have fitted in row 2, so the move shows that both blanks are
    // counted.
    EXPECT_EQ(trimmed(3), " 1234");
    EXPECT_EQ(trimmed(2), "");
}

TEST_F(ScreenTest, AGlyphOverAFilledAreaOwnsItsWholeCell) {
    console.selectMode(9);
    auto& pixels = const_cast<Framebuffer&>(console.display().pixels);
    // Painted directly into the buffer, so that the background of the cell differs from both 0 and
    // the text colour.
    std::ranges::fill(pixels.pixels(), std::uint8_t{4});
    console.setCursor(9, 20);
    console.printText("1", false);
    int glyphPixels = 0;
    // Cell (9, 20) covers y 112 to 125 and x 152 to 159.
    for (int y = 8 * 14; y < 9 * 14; ++y) {
        for (int x = 19 * 8; x < 20 * 8; ++x) {
            const std::uint8_t p = pixels.at(x, y);
            // No pixel keeps the 4: the glyph is drawn in 15 and the rest of its cell is set to 0.
            EXPECT_TRUE(p == 0 || p == 15) << x << "," << y;
            glyphPixels += p == 15;
        }
    }
    // An empty cell would pass the check above, so some pixels of the digit must have been drawn.
    EXPECT_GT(glyphPixels, 0);
    // The pixels just left and right of the cell keep the fill, so the glyph does not reach beyond
    // it.
    EXPECT_EQ(pixels.at(19 * 8 - 1, 8 * 14), 4);
    EXPECT_EQ(pixels.at(20 * 8, 8 * 14), 4);
}

TEST_F(ScreenTest, ClearScreenBlanksEveryPixelAndHomesTheCursor) {
    console.selectMode(9);
    auto& pixels = const_cast<Framebuffer&>(console.display().pixels);
    std::ranges::fill(pixels.pixels(), std::uint8_t{2});
    // Row 25 lies outside the scrolling window, and the clear must bring the cursor home from
    // there too.
    console.setCursor(25, 10);
    console.clearScreen();
    EXPECT_TRUE(std::ranges::all_of(pixels.pixels(), [](std::uint8_t p) { return p == 0; }));
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(console.display().info->mode, ScreenMode::Mode9);
}

TEST_F(ScreenTest, EveryWayOfDrawingAfterAClearIsClearedByTheNext) {
    // A clear of a screen known to be blank does nothing, so each kind of drawing must make
    // the next clear and the next mode switch do their work.
    struct Drawing {
        const char* name;
        // A plain function pointer is enough, because the lambdas capture nothing and get the
        // console as an argument.
        void (*draw)(Console&);
    };
    const Drawing drawings[] = {
        {"text", [](Console& c) { c.printText("x", false); }},
        {"box",
         [](Console& c) {
             c.drawBox({std::int16_t{3}, std::int16_t{3}}, {std::int16_t{9}, std::int16_t{9}}, 5);
         }},
        {"fill",
         [](Console& c) {
             c.floodFill({std::int16_t{1}, std::int16_t{1}}, 3);
         }},
    };
    // Reads the display at each call, so it still holds after a mode switch.
    const auto blank = [this] {
        return std::ranges::all_of(console.display().pixels.pixels(),
                                   [](std::uint8_t p) { return p == 0; });
    };
    for (const Drawing& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        console.selectMode(9);
        console.clearScreen();
        drawing.draw(console);
        // Makes sure that the drawing left something on the screen. Otherwise the checks for a
        // blank screen after it would prove nothing.
        ASSERT_FALSE(blank());
        console.clearScreen();
        EXPECT_TRUE(blank());
        drawing.draw(console);
        // Mode 9 is in force, so selecting it directly would change nothing. Going to mode 1 and
        // back makes two real switches.
        console.selectMode(1);
        console.selectMode(9);
        EXPECT_TRUE(blank());
    }
}

TEST_F(ScreenTest, AnEmptyTextWithLineEndOnlyEndsTheLine) {
    console.selectMode(8);
    console.setCursor(7, 30);
    console.printText("", true);
    EXPECT_EQ(cursor(), std::make_pair(8, 1));
    console.setCursor(7, 30);
    // With neither text nor line end, the cursor must not move.
    console.printText("", false);
    EXPECT_EQ(cursor(), std::make_pair(7, 30));
}

TEST_F(ScreenTest, BadArgumentsRaiseIllegalFunctionCall) {
    struct Case {
        int mode;
        int row;
        int column;
    };
    // Rows run from 1 to 25 in each mode, so {9, 25, 81} fails on its column. Column 41 is out of
    // range here, although the cursor itself can stand there after a full row.
    const Case cases[] = {{1, 0, 1}, {1, 26, 1}, {1, 1, 0}, {1, 1, 41}, {8, 1, 81}, {9, 25, 81}};
    for (const Case& c : cases) {
        // An error ends the program on its console, so each case needs a new one.
        ScriptedHost freshHost;
        Console fresh{freshHost};
        fresh.selectMode(c.mode);
        try {
            fresh.setCursor(c.row, c.column);
            // Unlike FAIL, this records the failure and lets the loop go on to the remaining
            // cases.
            ADD_FAILURE() << "no error for " << c.row << "," << c.column;
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.exitStatus, 1);
            EXPECT_NE(end.report.find("run-time error 5"), std::string::npos) << end.report;
            EXPECT_NE(end.report.find("Unzulässiger Funktionsaufruf"), std::string::npos);
        }
    }
    // A mode the console does not offer is refused in the same way, with ProgramEnd.
    for (const int mode : {0, 3, 7, 10, 13}) {
        ScriptedHost freshHost;
        Console fresh{freshHost};
        EXPECT_THROW(fresh.selectMode(mode), ProgramEnd) << mode;
    }
}

TEST_F(ScreenTest, TheErrorReportIsShownBeforeTheStartUpScreenReturns) {
    console.selectMode(9);
    try {
        // Row 30 does not exist, so this ends the program with the error; the exception is caught
        // because the test is about the screen.
        console.setCursor(30, 1);
    } catch (const ProgramEnd&) {
    }
    ASSERT_FALSE(host.frames.empty());
    // The report has to be read from the last frame, because the console itself is already back on
    // the start-up screen.
    const auto lines = support::screenLines(host.frames.back().frame);
    EXPECT_EQ(host.frames.back().frame.wait, WaitKind::End);
    // rfind with position 0 tests whether row 2 begins with this text; what follows the method's
    // name is left open.
    EXPECT_EQ(lines[1].rfind("Unzulässiger Funktionsaufruf in setCursor ", 0), 0u) << lines[1];
    EXPECT_EQ(console.display().info->mode, ScreenMode::StartupText);
    // The host is told once to restore its screen, even though the end came from an error.
    EXPECT_EQ(host.restores, 1);
}

TEST_F(ScreenTest, EndingTheProgramReturnsToTheBlankStartUpScreen) {
    console.selectMode(2);
    console.printText("bye", false);
    try {
        console.endProgram();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, 0);
        EXPECT_TRUE(end.report.empty());
    }
    EXPECT_EQ(console.display().info->mode, ScreenMode::StartupText);
    EXPECT_TRUE(std::ranges::all_of(console.display().pixels.pixels(),
                                    [](std::uint8_t p) { return p == 0; }));
    // The last frame was still presented in mode 2, so the final picture is shown before the
    // switch back blanks it.
    EXPECT_EQ(host.frames.back().frame.modeNumber, 2);
}

}  // namespace
}  // namespace bigdeal
