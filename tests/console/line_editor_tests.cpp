// The line editor and the keyboard: editing keys, the 255-byte limit, typed-ahead groups, the
// cursor, the echo on the screen, the break, and the key-waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Console.h"
#include "console/LineEditor.h"
#include "support/Keys.h"
#include "support/ScreenText.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

using support::scan;
using support::screenLines;
using support::screenRow;
using support::ScriptedHost;
using support::typed;

// Extended keys are named by their PC scan codes through scan(); the plain control keys below are
// single bytes. Codes 115 and 116 are Ctrl+Left and Ctrl+Right, and 117 is Ctrl+End.
const std::string kLeft = scan(75);
const std::string kRight = scan(77);
const std::string kHome = scan(71);
const std::string kEnd = scan(79);
const std::string kInsert = scan(82);
const std::string kDelete = scan(83);
const std::string kWordLeft = scan(115);
const std::string kWordRight = scan(116);
const std::string kDeleteToEnd = scan(117);
// Code 0 stands for Ctrl+Break. Line input ends the program on it, while waitForKey and pollKey
// pass over it.
const std::string kCtrlBreak = scan(0);
const std::string kEnter = "\r";
const std::string kBackspace = "\b";
const std::string kEsc = "\x1b";
const std::string kTab = "\t";

using Keys = std::vector<std::string>;

// Takes the left side by value and appends to that copy, so key scripts chain from left to right,
// as in typed("ab") + Keys{kHome} + typed("X"), without changing either operand.
Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Each test gets its own host and console, already in mode 9: 80 columns and 25 rows of cells 8
// pixels wide and 14 high. The screen positions in the tests rest on these sizes.
class LineEditorTest : public ::testing::Test {
  protected:
    void SetUp() override { console.selectMode(9); }

    /// Edits one line with these keys and returns it.
    Text edit(const Keys& keys) {
        // The keys must hold an Enter, or the editor runs to the end of the input and throws
        // ProgramEnd. No line end follows the Enter, so the screen cursor stays behind the line
        // and a second call in the same test goes on from there.
        host.type(keys);
        return LineEditor{console}.edit();
    }

    /// The character that cell (row, column) of a presented frame shows.
    static char32_t cell(const support::PresentedFrame& frame, int row, int column) {
        // Rows and columns count from 1 and the cells are stored row by row. With 80 columns, cell
        // (2, 3) is index 80 + 2 = 82.
        return frame.cells[static_cast<std::size_t>((row - 1) * frame.frame.columns + column - 1)]
            .character;
    }

    /// The row and column of the cell that the line editor's cursor marks in the frame.
    static std::pair<int, int> cursorCell(const support::PresentedFrame& frame) {
        // This is the position the editor marks, which can differ from the display's own cursor:
        // behind a line that ends at the margin the display says column 81, while the mark is in
        // column 1 of the row below.
        return {frame.frame.editCursor.row, frame.frame.editCursor.column};
    }

    // Must stay above the console: members are built in the order of declaration, and the console
    // is constructed from the host.
    ScriptedHost host;
    Console console{host};
};

/// Keys and the line they leave.
struct EditCase {
    const char* name;
    // Without the closing Enter, which the test loop appends.
    Keys keys;
    Text line;
};

TEST_F(LineEditorTest, EditingKeysLeaveTheLine) {
    // The expected lines follow from the position and the mode. For Tab in overtype, Home goes to
    // 0, the eight blanks replace a to h, X replaces i, and j is left. Literals such as "abc\x15"
    // "d" are split because a hex escape takes in all hex digits after it, so an unsplit d would
    // become part of the escape.
    const std::vector<EditCase> cases{
        {"Enter mid-line takes the whole line", typed("abc") + Keys{kLeft, kLeft}, "abc"},
        {"Right at the end types a blank", typed("ab") + Keys{kRight}, "ab "},
        {"Right inside moves over a byte", typed("ab") + Keys{kHome, kRight} + typed("X"), "aX"},
        {"Left at 0 stays", typed("ab") + Keys{kHome, kLeft} + typed("X"), "Xb"},
        {"Ctrl+] and Ctrl+\\ move like the arrows", typed("abc\x1d\x1d\x1cX"), "abX"},
        {"End goes behind the line", typed("ab") + Keys{kHome, kEnd} + typed("c"), "abc"},
        {"Ctrl+K and Ctrl+N are Home and End", typed("abc\x0bX\x0eY"), "XbcY"},
        {"Overtype replaces", typed("abc") + Keys{kHome} + typed("XY"), "XYc"},
        {"Insert inserts", typed("abc") + Keys{kHome, kInsert} + typed("XY"), "XYabc"},
        {"Ctrl+R switches insert mode", typed("abc\x0b\x12X"), "Xabc"},
        {"Home switches insert mode off", typed("abc") + Keys{kInsert, kHome} + typed("X"), "Xbc"},
        {"Backspace deletes left", typed("abc") + Keys{kLeft, kBackspace}, "ac"},
        {"Backspace at 0 deletes the first byte", typed("abc") + Keys{kHome, kBackspace}, "bc"},
        {"Backspace on an empty line does nothing", {kBackspace, kBackspace}, ""},
        {"Backspace keeps insert mode", typed("abc") + Keys{kInsert, kBackspace} + typed("XY"),
         "abXY"},
        {"Delete deletes under the cursor", typed("abc") + Keys{kHome, kDelete}, "bc"},
        {"Delete at the end does nothing", typed("abc") + Keys{kDelete}, "abc"},
        {"Ctrl+End deletes to the end", typed("abcdef") + Keys{kHome, kRight, kRight, kDeleteToEnd},
         "ab"},
        {"Ctrl+E deletes to the end", typed("abcdef\x0b\x05X"), "X"},
        {"Esc deletes the whole line", typed("abc") + Keys{kEsc} + typed("d"), "d"},
        {"Ctrl+U deletes the whole line",
         typed("abc\x15"
               "d"),
         "d"},
        {"Ctrl+J and Ctrl+T do nothing else", typed("ab\x0a\x14"), "ab"},
        {"Function keys do nothing", typed("ab") + Keys{scan(59), scan(134)}, "ab"},
        {"Ctrl keys without meaning are typed", typed("\x01\x04\x0f\x10\x11\x13\x16\x1a\x7f"),
         "\x01\x04\x0f\x10\x11\x13\x16\x1a\x7f"},
        {"Tab in overtype replaces with blanks",
         typed("abcdefghij") + Keys{kHome, kTab} + typed("X"), "        Xj"},
        {"Tab in insert mode inserts blanks", typed("ab") + Keys{kHome, kInsert, kTab},
         "        ab"},
    };
    // The cases share one console, so a case also shows that no text or insert mode is carried
    // over from the line before it.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edit(c.keys + Keys{kEnter}), c.line);
    }
}

// The lengths lie around the tab stops and near the limit: 7 and 8 are on either side of a stop,
// and from 250 the next stop is past 255.
TEST_F(LineEditorTest, TabTypesBlanksUpToTheNextMultipleOfEight) {
    for (const std::size_t before : {0u, 1u, 7u, 8u, 9u, 15u, 250u}) {
        SCOPED_TRACE(before);
        const Keys prefix(before, "x");
        const Text line = edit(prefix + Keys{kTab, kEnter});
        // 7 gives 8, 8 gives 16 and 15 gives 16. From 250 the stop would be 256, so the Tab is
        // refused as a whole and the line stays at 250 instead of being filled up to 255.
        EXPECT_EQ(line.size(), (before / 8 + 1) * 8 > 255 ? before : (before / 8 + 1) * 8);
        // The search starts behind the prefix, so it looks at the bytes the Tab added. For 250
        // there are none, and the result is npos as well.
        EXPECT_EQ(line.find_first_not_of(' ', before), std::string::npos);
    }
}

/// A line, a start position, the word keys from there, and the position they reach, marked
/// by an X typed in insert mode.
struct WordCase {
    Text line;
    Keys moves;
    Text marked;
};

// The byte 0x84 in "abc\x84def" parts two words. From the end, one jump left lands on d at
// position 4 and the next on a at 0; from 0, one jump right lands on d and the next goes behind
// the line. The bytes 0x02 and 0x06 do the same jumps as the scan codes.
TEST_F(LineEditorTest, WordJumpsTreatUmlautsAsSeparators) {
    const std::vector<WordCase> cases{
        {"abc\x84"
         "def",
         {kWordLeft},
         "abc\x84Xdef"},
        {"abc\x84"
         "def",
         {kWordLeft, kWordLeft},
         "Xabc\x84"
         "def"},
        {"abc\x84"
         "def",
         {kHome, kWordRight},
         "abc\x84Xdef"},
        {"abc\x84"
         "def",
         {kHome, kWordRight, kWordRight},
         "abc\x84"
         "defX"},
        {"ab  cd", {kLeft, kWordLeft}, "ab  Xcd"},
        {"ab, cd  ", {kWordLeft}, "ab, Xcd  "},
        {"ab, cd", {kHome, kRight, kWordRight}, "ab, Xcd"},
        {"M\x94wen 7", {"\x02"}, "M\x94wen X7"},
        {"M\x94wen 7", {kHome, "\x06"}, "M\x94Xwen 7"},
        {"  ", {kWordLeft}, "X  "},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.marked);
        // Insert is pressed after the moves, because a Home among them would switch the mode off
        // again. The X would then replace the byte at the position instead of marking it.
        EXPECT_EQ(edit(typed(c.line) + c.moves + Keys{kInsert, "X", kEnter}), c.marked);
    }
}

TEST_F(LineEditorTest, A256thCharacterIsRefusedWithOneBeep) {
    // With no keys reported as waiting, the editor takes the characters one at a time. Typed
    // ahead, 256 of them would form sixteen groups, the last would be refused whole, and the line
    // would stop at 240.
    host.keysWaiting = false;
    EXPECT_EQ(edit(Keys(256, "x") + Keys{kEnter}), Text(255, 'x'));
    EXPECT_EQ(host.bells, 1);
    // Right at the end of a line types a blank, so on a full line it is refused like a character.
    // The bell count runs on over both lines, hence 2 below.
    EXPECT_EQ(edit(Keys(255, "x") + Keys{kRight, kEnter}).size(), 255u);
    EXPECT_EQ(host.bells, 2);
}

TEST_F(LineEditorTest, AFullLineStillTakesOvertypingAndInsertRefuses) {
    host.keysWaiting = false;
    // Overtyping y at position 0 keeps the length at 255 and is accepted. In insert mode z would
    // make it 256, so it is dropped with the one beep.
    const Text line = edit(Keys(255, "x") + Keys{kHome, "y", kInsert, "z", kEnter});
    EXPECT_EQ(line, "y" + Text(254, 'x'));
    EXPECT_EQ(host.bells, 1);
}

TEST_F(LineEditorTest, ATypedAheadGroupThatWouldPass255BytesIsRefusedWhole) {
    // 250 bytes enter in groups of 16 up to 240; the last group of 16 would reach 256.
    const Text line = edit(Keys(250, "a") + Keys(6, "b") + Keys{kEnter});
    // The last group holds the remaining 10 a's and the 6 b's. All 16 are dropped with a single
    // beep, so the line is neither 250 bytes long nor filled up to 255.
    EXPECT_EQ(line, Text(240, 'a'));
    EXPECT_EQ(host.bells, 1);
}

TEST_F(LineEditorTest, TypedAheadCharactersEnterInGroupsOfSixteen) {
    // 40 characters make two full groups of 16 and a rest of 8.
    host.type(Keys(40, "a") + Keys{kEnter});
    LineEditor{console}.edit();
    // One frame before the first key, then one after each group that waits for a key: 16
    // and 32 bytes. The group of 8 is ended by Enter, which is already there.
    ASSERT_EQ(host.frames.size(), 3u);
    // The mark stands behind the bytes entered so far: column 17 after 16 bytes and 33 after 32.
    EXPECT_EQ(cursorCell(host.frames[1]), std::make_pair(1, 17));
    EXPECT_EQ(cursorCell(host.frames[2]), std::make_pair(1, 33));
    // A group appears on the screen as a whole. The first of these frames shows blanks from column
    // 17 on and the second from column 33 on, although all 40 keys were already waiting.
    for (int column = 1; column <= 40; ++column) {
        EXPECT_EQ(cell(host.frames[1], 1, column), column <= 16 ? U'a' : U' ') << column;
        EXPECT_EQ(cell(host.frames[2], 1, column), column <= 32 ? U'a' : U' ') << column;
    }
    // The rest of 8 had no frame of its own, but it is on the screen when the line is done.
    EXPECT_EQ(screenRow(console, 1).substr(0, 41), std::string(40, 'a') + " ");
}

// The three characters must be in the line before Home acts. Home on a still empty line would do
// nothing, and the X would land behind c.
TEST_F(LineEditorTest, AnEditingKeyEndsAGroupAndActsAfterIt) {
    EXPECT_EQ(edit(typed("abc") + Keys{kHome} + typed("X") + Keys{kEnter}), "Xbc");
}

TEST_F(LineEditorTest, TheCursorInvertsTheWholeCellOrItsLowerHalf) {
    host.keysWaiting = false;
    console.setCursor(3, 5);
    // Two keys make two waits. The first frame shows the overtype cursor before Insert, the second
    // the insert cursor before Enter.
    edit({kInsert, kEnter});
    ASSERT_EQ(host.frames.size(), 2u);
    // Refers to the live screen, not to a frame, so the last check in the loop sees the state
    // after the line is done.
    const Framebuffer& pixels = console.display().pixels;
    // Frame pixels are stored row by row, so the index is y times the width plus x.
    auto framePixel = [&](std::size_t frame, int x, int y) {
        return host.frames[frame].pixels[static_cast<std::size_t>(y * pixels.width() + x)];
    };
    EXPECT_FALSE(host.frames[0].frame.editCursor.insertMode);
    EXPECT_TRUE(host.frames[1].frame.editCursor.insertMode);
    EXPECT_EQ(host.frames[1].frame.editCursor.colour, 15);
    // Cell (3, 5) covers x 32 to 39, y 28 to 41.
    for (int y = 28; y < 42; ++y) {
        for (int x = 32; x < 40; ++x) {
            EXPECT_EQ(framePixel(0, x, y), 15) << x << "," << y;
            // The cell is 14 pixels high, so the lower half starts at y = 28 + 7 = 35. The cell is
            // blank, which is why inverting it turns 0 into 15.
            EXPECT_EQ(framePixel(1, x, y), y < 35 ? 0 : 15) << x << "," << y;
            EXPECT_EQ(pixels.at(x, y), 0) << "the cursor is taken away when the line is done";
        }
    }
}

TEST_F(LineEditorTest, TheCursorIsTakenAwayWhileAKeyIsProcessed) {
    // Taken one at a time, the four keys give four frames: before a, before b, before Left and
    // before Enter.
    host.keysWaiting = false;
    edit(typed("ab") + Keys{kLeft, kEnter});
    const auto& frames = host.frames;
    ASSERT_EQ(frames.size(), 4u);
    // The frames say where the cursor is; the cells read as the text under it.
    EXPECT_EQ(cursorCell(frames[2]), std::make_pair(1, 3));
    EXPECT_EQ(cell(frames[2], 1, 2), U'b');
    EXPECT_EQ(cell(frames[2], 1, 3), U' ');
    // Left has moved the mark onto b. The text is the same as in the frame before, so the old mark
    // left nothing behind in column 3.
    EXPECT_EQ(cursorCell(frames[3]), std::make_pair(1, 2));
    EXPECT_EQ(cell(frames[3], 1, 1), U'a');
    EXPECT_EQ(cell(frames[3], 1, 2), U'b');
    EXPECT_EQ(cell(frames[3], 1, 3), U' ');
    EXPECT_EQ(screenRow(console, 1).substr(0, 3), "ab ");
}

TEST_F(LineEditorTest, FreedPositionsAreBlankedAfterADeletion) {
    // From column 70 there is room for 11 characters, a to k, so l, m and n go to row 3. After
    // three deletions the remaining 11 fill row 2 exactly, and the three cells in row 3 have to be
    // blanked.
    console.setCursor(2, 70);
    edit(typed("abcdefghijklmn") + Keys{kHome, kDelete, kDelete, kDelete, kEnter});
    EXPECT_EQ(screenRow(console, 2).substr(69), "defghijklmn");
    EXPECT_EQ(screenRow(console, 3).substr(0, 5), "     ");
}

// The editor must remember where the line starts and move that place up with a scroll. Otherwise
// the X typed after Home would be drawn a row too low.
TEST_F(LineEditorTest, ALongLineWrapsScrollsAndKeepsItsScreenPlace) {
    console.setCursor(24, 75);
    // The question mark takes column 75, so the line starts in column 76 with five cells left: a
    // to e stay in this row and f to j wrap.
    console.printText("?", PrintEnd::SameLine);
    const Text line = edit(typed("abcdefghij") + Keys{kHome} + typed("X") + Keys{kEnd} +
                           typed("Z") + Keys{kEnter});
    EXPECT_EQ(line, "XbcdefghijZ");
    // The first byte went to row 24, column 76; the wrap scrolled it to row 23.
    EXPECT_EQ(screenRow(console, 23).substr(74), "?Xbcde");
    EXPECT_EQ(screenRow(console, 24).substr(0, 7), "fghijZ ");
    // Six characters, "fghijZ", stand in the bottom row, so the cursor ends in column 7.
    EXPECT_EQ(console.display().cursorRow, 24);
    EXPECT_EQ(console.display().cursorColumn, 7);
}

TEST_F(LineEditorTest, BackspaceOverAWrapBlanksTheNextRow) {
    // a, b and c take columns 78 to 80, d and e go to row 11. The three Backspaces remove e, d and
    // c, going back over the margin, so the cursor ends in column 80 of row 10.
    console.setCursor(10, 78);
    edit(typed("abcde") + Keys{kBackspace, kBackspace, kBackspace, kEnter});
    EXPECT_EQ(screenRow(console, 10).substr(77), "ab ");
    EXPECT_EQ(screenRow(console, 11).substr(0, 3), "   ");
    EXPECT_EQ(console.display().cursorRow, 10);
    EXPECT_EQ(console.display().cursorColumn, 80);
}

TEST_F(LineEditorTest, ALineEndingAtTheMarginLeavesAPendingWrap) {
    host.keysWaiting = false;
    console.setCursor(5, 79);
    edit(typed("ab") + Keys{kEnter});
    EXPECT_EQ(console.display().cursorRow, 5);
    // Column 81 is one past the margin: the row is full, and the move to the next row waits until
    // something more is written.
    EXPECT_EQ(console.display().cursorColumn, 81);
    // While waiting, the cursor marks column 1 of the row below, where the next byte goes.
    EXPECT_EQ(cursorCell(host.frames.back()), std::make_pair(6, 1));
    EXPECT_EQ(cell(host.frames.back(), 5, 80), U'b');
}

// Row 24 is the last row that scrolls. The byte after b would scroll the screen, but waiting for
// it must not, so the mark stays in row 24 and row 25 is left alone.
TEST_F(LineEditorTest, BehindAFullBottomRowTheCursorMarksItsLastCell) {
    host.keysWaiting = false;
    console.setCursor(24, 79);
    edit(typed("ab") + Keys{kEnter});
    EXPECT_EQ(cursorCell(host.frames.back()), std::make_pair(24, 80));
    EXPECT_EQ(cell(host.frames.back(), 24, 80), U'b');
    EXPECT_EQ(cell(host.frames.back(), 25, 1), U' ');
    // Enter did not scroll either: the text still stands in row 24.
    EXPECT_EQ(screenRow(console, 24).substr(78), "ab");
}

TEST_F(LineEditorTest, KeysWithoutEditingMeaningBeep) {
    edit({scan(72), scan(80), scan(73), scan(81), scan(119), scan(132), scan(118), scan(15),
          scan(30), scan(120), scan(84), scan(113), scan(135), scan(140), "\x07", "\x0c", "\x1e",
          "\x1f", kEnter});
    // Fourteen scan codes and four control bytes, each with one beep. The Enter that ends the line
    // adds none.
    EXPECT_EQ(host.bells, 18);
}

/// A key that breaks the line input.
struct BreakCase {
    const char* name;
    std::string key;
};

TEST_F(LineEditorTest, CtrlCAndCtrlBreakEndTheProgramWithUnterbrochen) {
    for (const BreakCase& c : {BreakCase{"Ctrl+C", "\x03"}, BreakCase{"Ctrl+Break", kCtrlBreak}}) {
        SCOPED_TRACE(c.name);
        // Each key gets its own host and console, because a break ends the program on the console
        // it happens on. Home puts the editing position at 0, which shows that the message goes
        // behind the line and not over it.
        ScriptedHost breakHost{typed("abc") + Keys{kHome, c.key} + typed("left over")};
        Console breakConsole{breakHost};
        breakConsole.selectMode(9);
        breakConsole.setCursor(4, 1);
        breakConsole.printText("Ihr Name? ", PrintEnd::SameLine);
        try {
            LineEditor{breakConsole}.edit();
            FAIL() << "the line input returned";
        } catch (const ProgramEnd& end) {
            // A break counts as a normal end: status 0 and no report, unlike a run-time error with
            // status 1.
            EXPECT_EQ(end.exitStatus, 0);
            EXPECT_EQ(end.report, "");
        }
        ASSERT_FALSE(breakHost.frames.empty());
        const auto& last = breakHost.frames.back().frame;
        // The last frame is presented while the text is still there. The display is back in the
        // start-up mode afterwards, so the message can be read from the frame but no longer from
        // the console.
        EXPECT_EQ(last.wait, WaitKind::End);
        // 10 characters of prompt, 3 of the line and 14 of the message make 27.
        EXPECT_EQ(screenLines(last)[3].substr(0, 27), "Ihr Name? abc*Unterbrochen*");
        // No request for a key here, unlike with a host that has a person at it.
        EXPECT_EQ(screenLines(last)[4].substr(0, 10), "          ");
        EXPECT_EQ(breakConsole.display().info->mode, ScreenMode::StartupText);
        // Asks the host itself, not the console, so nothing in between could hide a key that is
        // left.
        EXPECT_EQ(breakHost.pollKey().kind, KeyInput::Kind::End)
            << "the keys typed ahead are dropped";
    }
}

TEST_F(LineEditorTest, ABreakAtAConsoleAsksForAKeyFirst) {
    // The second argument makes this a host with a person at it. The script holds no key after the
    // Ctrl+C, so the wait that follows meets the end of input, which still ends in ProgramEnd.
    ScriptedHost person{typed("ab\x03"), true};
    Console watched{person};
    watched.selectMode(9);
    EXPECT_THROW(LineEditor{watched}.edit(), ProgramEnd);
    const auto lines = screenLines(person.frames.back().frame);
    EXPECT_EQ(lines[0].substr(0, 16), "ab*Unterbrochen*");
    // The text is 38 characters but 39 bytes, because the umlaut takes two bytes in UTF-8.
    EXPECT_EQ(lines[1].substr(0, 39),
              "Beliebige Taste zum Fortsetzen dr\xC3\xBC"
              "cken");
    EXPECT_EQ(person.frames.back().frame.cursorRow, 3);
    // A key still held down from the break must not dismiss the message at once.
    EXPECT_EQ(person.pauses,
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds{500}});
    ASSERT_GE(person.frames.size(), 2u);
    // The wait for a key comes before the closing frame, so the message can be read before the
    // screen goes.
    EXPECT_EQ(person.frames[person.frames.size() - 2].frame.wait, WaitKind::Key);
}

TEST_F(LineEditorTest, TheEndOfInputEndsTheProgramNormally) {
    try {
        // There is no Enter in the script, so the input runs out in the middle of the line. The
        // two characters are lost and the program ends with status 0.
        edit(typed("ab"));
        FAIL() << "the line input returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, 0);
    }
}

TEST(KeyText, PC_ScanCodesAndBytesMapToEditingKeys) {
    EXPECT_EQ(classifyKey("a"), EditKey::Type);
    EXPECT_EQ(classifyKey("\x84"), EditKey::Type);
    EXPECT_EQ(classifyKey("\x7f"), EditKey::Type);
    // Built by count, because the literal "\0" would convert to an empty text. A zero byte with no
    // code behind it is not a complete extended key.
    EXPECT_EQ(classifyKey(std::string(1, '\0')), EditKey::Beep);
    EXPECT_EQ(classifyKey("\r"), EditKey::Enter);
    EXPECT_EQ(classifyKey(kCtrlBreak), EditKey::Break);
    // Code 68 is F10 and 133 is F11, which are accepted silently. 69 follows F10 but is not one of
    // the function keys, so it beeps.
    EXPECT_EQ(classifyKey(scan(68)), EditKey::Nothing);
    EXPECT_EQ(classifyKey(scan(133)), EditKey::Nothing);
    EXPECT_EQ(classifyKey(scan(69)), EditKey::Beep);
    // Two bytes that do not begin with zero are neither a character nor a scan code.
    EXPECT_EQ(classifyKey("ab"), EditKey::Beep);
}

// Leaves the console in the mode it starts in; a test that needs a graphics mode selects it
// itself.
class KeyWaitTest : public ::testing::Test {
  protected:
    ScriptedHost host;
    Console console{host};
};

TEST_F(KeyWaitTest, OnlyTheExactLowerCaseLetterEndsAWait) {
    // The five keys before the a are all passed over: the capital, the scan code, both kinds of
    // break and another letter. A break does not end the program here, unlike in line input.
    host.type({"A", scan(30), "\x03", kCtrlBreak, "x", "a", "b"});
    console.waitForKey("a");
    EXPECT_EQ(console.pollKey(), "b") << "the keys behind the letter stay queued";
    // One frame for the whole wait: the keys passed over do not present the screen again.
    ASSERT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(host.frames[0].frame.wait, WaitKind::Key);
    EXPECT_EQ(host.frames[0].frame.awaitedKey, 'a');
}

TEST_F(KeyWaitTest, TheEndOfInputEndsAWaitAndTheProgram) {
    // A capital A does not match, and nothing follows it, so the wait meets the end of input
    // instead of going on forever.
    host.type({"A"});
    try {
        console.waitForKey("a");
        FAIL() << "the wait returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, 0);
    }
}

TEST_F(KeyWaitTest, ThePollDropsCtrlBreakAndReturnsCtrlC) {
    // Both Ctrl+Breaks are skipped within one poll, which goes on to the next key. Ctrl+C comes
    // back as an ordinary key text.
    host.type({kCtrlBreak, kCtrlBreak, "\x03", kRight});
    EXPECT_EQ(console.pollKey(), "\x03");
    EXPECT_EQ(console.pollKey(), kRight);
    host.type({"q"});
    // The q is queued, but the host now reports nothing waiting, so the poll returns an empty text
    // at once instead of waiting.
    host.keysWaiting = false;
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_TRUE(host.frames.empty()) << "the poll shows nothing";
}

TEST_F(KeyWaitTest, KeysTypedAheadFeedTheNextWaitAndLine) {
    console.selectMode(9);
    // The wait takes the first a and nothing behind it. The second a is part of the line "Ja", so
    // it must reach the editor.
    host.type({"a", "J", "a", "\r"});
    console.waitForKey("a");
    EXPECT_EQ(console.inputText(""), "Ja");
}

}  // namespace
}  // namespace bigdeal
