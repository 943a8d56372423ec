// The line input: prompt, question mark, the line end after Enter, and the layout of a refused
// entry asked again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Console.h"
#include "support/ScreenText.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

using support::screenRow;
using support::ScriptedHost;

using Keys = std::vector<std::string>;

/// The keys of a text, one character each, and Enter.
Keys line(const std::string& text) {
    Keys keys;
    for (const char c : text) {
        // Count and character build a text of one byte, since the host takes one text for each
        // key.
        keys.emplace_back(1, c);
    }
    // With its own Enter, each result is a complete entry, so several of them joined answer
    // several asks in turn.
    keys.emplace_back("\r");
    return keys;
}

// Extends a copy of the left side, so line("x") + line("3") is one script with two entries.
Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Works through the console's input methods rather than the editor, so prompts, conversion and the
// line end are included.
class LineInputTest : public ::testing::Test {
  protected:
    void SetUp() override { console.selectMode(9); }

    /// Row `number` of the screen with its trailing blanks removed.
    std::string row(int number) const {
        std::string text = screenRow(console, number);
        // In a row of blanks find_last_not_of gives npos, and npos + 1 wraps round to 0, so the
        // whole text is erased and an empty row compares equal to "".
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    /// The frames the line input presented when it waited for a line.
    std::vector<const support::PresentedFrame*> lineFrames() const {
        // Holds pointers into host.frames, not copies, so they are good only while those elements
        // stay where they are.
        std::vector<const support::PresentedFrame*> frames;
        for (const auto& frame : host.frames) {
            if (frame.frame.wait == WaitKind::Line) {
                frames.push_back(&frame);
            }
        }
        return frames;
    }

    ScriptedHost host;
    Console console{host};
};

TEST_F(LineInputTest, ThePromptIsFollowedByAQuestionMarkAndABlank) {
    host.type(line("Hans"));
    // Column 12 leaves 11 blanks in front. The prompt takes columns 12 to 19 and "? " takes 20 and
    // 21, so the typed text starts in column 22.
    console.setCursor(7, 12);
    EXPECT_EQ(console.inputText(cp437("Ihr Name")), "Hans");
    EXPECT_EQ(row(7), std::string(11, ' ') + "Ihr Name? Hans");
    // The Enter also ends the line on the screen, which LineEditor by itself does not do.
    EXPECT_EQ(console.display().cursorRow, 8);
    EXPECT_EQ(console.display().cursorColumn, 1);
    const auto frames = lineFrames();
    ASSERT_EQ(frames.size(), 1u);
    // Presented behind "? ", before the editor's cursor is drawn.
    EXPECT_EQ(support::screenLines(frames[0]->frame)[6],
              std::string(11, ' ') + "Ihr Name? " + std::string(59, ' '));
    EXPECT_EQ(frames[0]->frame.cursorColumn, 22);
}

TEST_F(LineInputTest, AnEmptyPromptShowsOnlyTheQuestionMark) {
    host.type(line("2"));
    EXPECT_EQ(console.inputInteger(""), 2);
    EXPECT_EQ(row(1), "? 2");
}

TEST_F(LineInputTest, ALongPromptWrapsWithoutAFitCheck) {
    host.type(line("1"));
    // Six columns are free for eight characters. printText would start such an item on the next
    // row, but a prompt is broken at the margin, with "ag" carried over.
    console.setCursor(3, 75);
    EXPECT_EQ(console.inputInteger("Umschlag"), 1);
    EXPECT_EQ(row(3), std::string(74, ' ') + "Umschl");
    EXPECT_EQ(row(4), "ag? 1");
}

/// A typed line that is refused, and the item message it shows first, if any.
struct RefusalCase {
    std::string typed;
    std::string message;
};

TEST_F(LineInputTest, ARefusedEntryLeavesTheLineAnEmptyRowTheMessagesAndThePrompt) {
    // "1,5" is two items where one is asked for, because the comma separates them. 32768 is one
    // more than a 16-bit integer holds, so it gets the overflow message first. The others go
    // straight to the request to correct the entry.
    const std::vector<RefusalCase> cases{
        {"abc", ""},
        {"2x", ""},
        {"1,5", ""},
        {"32768",
         "\xC3\x9C"
         "berlauf"},
        {"2.5%", "Unvertr\xC3\xA4gliche Datentypen"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The refused entry is followed by a good one, so the call returns, and the rows of both
        // asks can be read afterwards.
        ScriptedHost refusing{line(c.typed) + line("7")};
        Console refusingConsole{refusing};
        refusingConsole.selectMode(9);
        refusingConsole.setCursor(5, 10);
        EXPECT_EQ(refusingConsole.inputInteger(""), 7);
        // The rows from 5 downwards. The first prompt starts in column 10, but the repeated one
        // starts in column 1. An item message adds a row, so "? 7" stands in row 8 without one and
        // in row 9 with one.
        std::vector<std::string> expected{std::string(9, ' ') + "? " + c.typed, ""};
        if (!c.message.empty()) {
            expected.push_back(c.message);
        }
        expected.push_back("Korrigieren Sie die Eingabe");
        expected.push_back("? 7");
        expected.push_back("");
        for (std::size_t i = 0; i < expected.size(); ++i) {
            std::string text = screenRow(refusingConsole, 5 + static_cast<int>(i));
            text.erase(text.find_last_not_of(' ') + 1);
            EXPECT_EQ(text, expected[i]) << "row " << 5 + i;
        }
    }
}

TEST_F(LineInputTest, RefusalsAtTheBottomScrollTheScreen) {
    // Each refusal moves down three rows: the line end after the entry, the empty row and the
    // message. With the line end after the 3, that is 3 + 3 + 1 = 7 scrolls, which bring the first
    // entry from row 24 to row 17.
    host.type(line("x") + line("x") + line("3"));
    console.setCursor(24, 1);
    EXPECT_EQ(console.inputInteger(""), 3);
    EXPECT_EQ(row(17), "? x");
    EXPECT_EQ(row(18), "");
    EXPECT_EQ(row(19), "Korrigieren Sie die Eingabe");
    EXPECT_EQ(row(20), "? x");
    EXPECT_EQ(row(21), "");
    EXPECT_EQ(row(22), "Korrigieren Sie die Eingabe");
    EXPECT_EQ(row(23), "? 3");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(console.display().cursorRow, 24);
}

TEST_F(LineInputTest, EveryAskStartsWithAnEmptyLineInOvertypeMode) {
    // Written as a list of characters, because a literal that begins with a zero byte would
    // convert to an empty text.
    const std::string insert{'\0', 82};
    const std::string home{'\0', 71};
    // The x is refused. In the second ask 5 is typed, Home goes back to it, and 1 replaces it,
    // which leaves "1".
    host.type(Keys{insert} + line("x") + Keys{"5", home} + line("1"));
    EXPECT_EQ(console.inputInteger(""), 1);
}

TEST_F(LineInputTest, ARefusedEntryChangesNoVariable) {
    std::int16_t first = 42;
    std::int16_t second = 43;
    Text name = "old";
    // 1 and Hans are good values, but 99999 does not fit in 16 bits. The whole line is refused, so
    // neither of the first two may be stored. No second entry follows, so asking again ends the
    // program.
    host.type(line("1, Hans, 99999"));
    // Each item sets the pointer that matches its kind and leaves the other null. The request
    // points at the local variables, which must outlive it.
    InputRequest request{"",
                         PromptMark::QuestionMark,
                         AfterEnter::LineEnd,
                         {{InputItemKind::IntegerItem, &first, nullptr},
                          {InputItemKind::TextItem, nullptr, &name},
                          {InputItemKind::IntegerItem, &second, nullptr}}};
    EXPECT_THROW(console.lineInput(request), ProgramEnd);
    EXPECT_EQ(first, 42);
    EXPECT_EQ(name, "old");
    EXPECT_EQ(second, 43);

    // The first console has ended its program, so the same request goes to a new one. This shows
    // that the unchanged values above came from the refusal and not from pointers that lead
    // nowhere. The blank after each comma is not part of the name.
    ScriptedHost again{line("5, Hans, 6")};
    Console other{again};
    other.selectMode(9);
    other.lineInput(request);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(name, "Hans");
    EXPECT_EQ(second, 6);
}

TEST_F(LineInputTest, StayingOnTheLineSkipsTheLineEnd) {
    Text answer;
    host.type(line("ja"));
    console.setCursor(3, 1);
    console.lineInput({"Weiter",
                       PromptMark::None,
                       AfterEnter::StayOnLine,
                       {{InputItemKind::TextItem, nullptr, &answer}}});
    // With no mark, the answer follows the prompt directly: 6 + 2 characters leave the cursor in
    // column 9 of the same row.
    EXPECT_EQ(answer, "ja");
    EXPECT_EQ(row(3), "Weiterja");
    EXPECT_EQ(console.display().cursorRow, 3);
    EXPECT_EQ(console.display().cursorColumn, 9);
}

TEST_F(LineInputTest, TheLineEndAfterAFullRowMovesDownOnce) {
    // "? " and 78 characters fill the 80 columns, which leaves the wrap pending. The line end uses
    // up that wrap, so the cursor is in row 2 and not in row 3.
    host.type(line(std::string(78, 'z')));
    EXPECT_EQ(console.inputText("").size(), 78u);
    EXPECT_EQ(console.display().cursorRow, 2);
    EXPECT_EQ(console.display().cursorColumn, 1);
}

}  // namespace
}  // namespace bigdeal
