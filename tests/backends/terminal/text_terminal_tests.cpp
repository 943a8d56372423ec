// The terminal with the text alone (--text), read back from a tmux pane as a screen reader
// reads it: at each question the rows are the headless dump's text, with blanks where the dump
// shows a picture, block or box character, and say what the page announces; the cursor stands
// where the player types.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "TerminalProgram.h"
#include "pc/Cp437.h"
#include "support/Announcements.h"
#include "support/TimeLimits.h"

namespace bigdeal {
namespace {

using std::chrono::seconds;
using support::scaled;

/// The first round up to its box question, then on to the first finalist's door question.
const std::string kKeysToTheBox = "aAnna\r";
const std::string kKeysToTheDoors =
    "1\r1\r1\r1\rwaBernd\r1\r1\r1\r1\rwaCarla\r1\r1\r1\r1\rwaDora\r1\r1\r1\r1\r"
    "waEmil\r1\r1\r1\r1\rwbw";

/// A dump's row as the text terminal shows it: drawings as blanks, no blanks at the end.
std::string textOf(const std::string& dumpRow) {
    std::string text;
    for (std::size_t at = 0; at < dumpRow.size();) {
        const std::size_t from = at;
        const char32_t character = decodeUtf8(dumpRow, at).value_or(U'\uFFFD');
        const bool drawing =
            character == U'\uFFFD' || (character >= U'\u2500' && character <= U'\u259F');
        text += drawing ? std::string(" ") : dumpRow.substr(from, at - from);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string trimmedEnd(const std::string& row) {
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

/// The row as an announcement says it: each run of blanks as one, none at the ends.
std::string spoken(const std::string& row) {
    std::string text;
    for (const char c : row) {
        if (c != ' ' || (!text.empty() && text.back() != ' ')) {
            text += c;
        }
    }
    return trimmedEnd(text);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class TextTerminal : public TerminalProgramTest {
  protected:
    /// Waits until the pane's top 25 rows are the dump's text and nothing else, in which each
    /// line of the wait's announcement is a row as it is said (a line question up to the
    /// cursor).
    void expectShowsTextOf(const Dump& dump, const std::string& announcement) const {
        std::vector<std::string> wanted;
        for (const std::string& row : dump.rows) {
            wanted.push_back(textOf(row));
        }
        const bool shown = pane_.waitForScreen(
            [&](const std::vector<std::string>& screen) {
                for (std::size_t row = 0; row < screen.size(); ++row) {
                    if (trimmedEnd(screen[row]) != (row < wanted.size() ? wanted[row] : "")) {
                        return false;
                    }
                }
                return true;
            },
            scaled(seconds(30)));
        EXPECT_TRUE(shown) << joined(pane_.screen()) << "\nwanted:\n" << joined(wanted);
        const std::vector<std::string> screen = pane_.screen();
        EXPECT_NE(announcement, "") << "every question is announced";
        for (const std::string& line : linesOf(announcement)) {
            EXPECT_TRUE(
                std::any_of(screen.begin(), screen.end(),
                            [&](const std::string& row) { return spoken(row).starts_with(line); }))
                << "no row says: " << line;
        }
        const auto [row, column] = dump.cursor();
        EXPECT_EQ(pane_.format("#{cursor_y},#{cursor_x},#{cursor_flag}"),
                  std::to_string(row - 1) + "," + std::to_string(column - 1) + ",1");
    }
};

TEST_F(TextTerminal, EachQuestionShowsTheTextAloneWithTheCursorWhereThePlayerTypes) {
    const std::string keys = kKeysToTheBox + kKeysToTheDoors;
    const std::vector<Dump> dumps = headlessDumps(pane_.folder(), keys);
    const std::vector<std::string> announcements = support::waitAnnouncements(keys, kTime);
    ASSERT_EQ(announcements.size(), dumps.size());
    // The box question is the third wait; the door question the last before the end.
    ASSERT_GE(dumps.size(), 4u);
    ASSERT_EQ(dumps[2].field("wait"), "line");
    ProgramStart start;
    start.options = std::string(" --text --time ") + kTime;
    ASSERT_NO_FATAL_FAILURE(startProgram(start));
    typeKeys(kKeysToTheBox);
    expectShowsTextOf(dumps[2], announcements[2]);
    typeKeys(kKeysToTheDoors);
    const std::size_t doors = dumps.size() - 2;
    expectShowsTextOf(dumps[doors], announcements[doors]);
    signalProgram(SIGTERM);
    EXPECT_EQ(exitStatus(), "143\n");
    expectSettingsAsFound();
}

TEST_F(TextTerminal, ATooSmallTerminalIsAskedToGrowAndThenShowsTheText) {
    ProgramStart start;
    start.options = std::string(" --text --time ") + kTime;
    start.columns = 60;
    start.rows = 20;
    ASSERT_NO_FATAL_FAILURE(startProgram(start));
    ASSERT_TRUE(pane_.waitForText("Bitte vergr\u00f6\u00dfern Sie")) << joined(pane_.screen());
    pane_.resize(100, 30);
    EXPECT_TRUE(pane_.waitForScreen([](const std::vector<std::string>& screen) {
        return trimmedEnd(screen[8]) == "               Runde 1" &&
               std::none_of(screen.begin(), screen.end(), [](const std::string& row) {
                   return row.find("Bitte") != std::string::npos;
               });
    })) << joined(pane_.screen());
    signalProgram(SIGTERM);
    EXPECT_EQ(exitStatus(), "143\n");
}

}  // namespace
}  // namespace bigdeal
