// The terminal's answers to the start-up queries, on a bare pseudo-terminal that gives them
// late or in pieces, as over a slow link: none of their bytes is ever typed into the show, nor
// left behind for the shell.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "BareTerminal.h"
#include "TerminalProgram.h"
#include "support/ProcessState.h"
#include "support/RecordedKeys.h"
#include "support/TemporaryFolder.h"
#include "support/TimeLimits.h"

namespace bigdeal {
namespace {

using std::chrono::milliseconds;
using support::settleLimit;

constexpr auto kNpos = std::string::npos;
/// Longer than a lone Esc waits for the rest of a key's sequence.
constexpr milliseconds kSlowLink{150};

/// Reads what the program writes for that long: the terminal shows it meanwhile.
void readFor(BareTerminal& terminal, milliseconds time) {
    terminal.readUntil([](std::string_view) { return false; }, time);
}

/// Waits until the program shows the text after `from` and waits for a key.
void awaitKeyWait(BareTerminal& terminal, std::string_view text, std::size_t from) {
    ASSERT_NE(terminal.readUntilFound(text, from, settleLimit()), kNpos)
        << ::testing::PrintToString(terminal.output().substr(from));
    ASSERT_TRUE(support::awaitInputWait(terminal.program().pid(), settleLimit()));
}

TEST(TerminalAnswers, AnAnswerCutAfterItsEscIsNeverTyped) {
    support::TemporaryFolder folder;
    const std::filesystem::path record = folder.path() / "game.replay";
    BareTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(terminal.start(Standing::SessionLeader,
                               {"--terminal", "--time", kTime, "--record", record.string()},
                               {"TERM=xterm-256color"}));
    ASSERT_NE(terminal.readUntilFound("\x1b[c", 0, settleLimit()), kNpos);
    // kitty's answer, the mode's and the attributes, each cut after an Esc.
    for (const std::string_view piece :
         {"\x1b", "_Gi=31;OK\x1b", "\\\x1b", "[?80;2$y\x1b", "[?62;4;22c"}) {
        terminal.type(piece);
        readFor(terminal, kSlowLink);
    }
    ASSERT_NO_FATAL_FAILURE(awaitKeyWait(terminal, "Runde", 0));
    std::size_t shown = terminal.output().size();
    terminal.type("a");
    ASSERT_NO_FATAL_FAILURE(awaitKeyWait(terminal, "Name", shown));
    shown = terminal.output().size();
    terminal.type("Jo\x03");
    ASSERT_NO_FATAL_FAILURE(awaitKeyWait(terminal, "Unterbrochen", shown));
    terminal.type("x");
    readFor(terminal, milliseconds(0));
    ASSERT_EQ(terminal.program().exitWithin(settleLimit()), 0);
    EXPECT_EQ(support::recordedKeys(record),
              (std::vector<std::string>{"a", "J", "o", "\x03", "x"}));
}

TEST(TerminalAnswers, ABreakWhileAnAnswerComesInPiecesTypesNothingOfIt) {
    support::TemporaryFolder folder;
    const std::filesystem::path record = folder.path() / "game.replay";
    BareTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(terminal.start(Standing::SessionLeader,
                               {"--terminal", "--time", kTime, "--record", record.string()},
                               {"TERM=xterm-256color"}));
    ASSERT_NE(terminal.readUntilFound("\x1b[c", 0, settleLimit()), kNpos);
    // Typed before the terminal answers: the heading's key, and a break at the name prompt,
    // which drops what is typed ahead before and after its pause.
    terminal.type("a\x03");
    ASSERT_NE(terminal.readUntilFound("Beliebige", 0, settleLimit()), kNpos);
    terminal.type("\x1b_Gi=31;OK\x1b");
    ASSERT_TRUE(support::awaitInputWait(terminal.program().pid(), settleLimit()));
    terminal.type("\\\x1b[?62;4;22c");
    readFor(terminal, kSlowLink);
    terminal.type("x");
    readFor(terminal, milliseconds(0));
    ASSERT_EQ(terminal.program().exitWithin(settleLimit()), 0);
    EXPECT_EQ(support::recordedKeys(record), (std::vector<std::string>{"a", "\x03", "x"}));
}

TEST(TerminalAnswers, AnAnswerThatComesAfterThePlayerQuitIsNotLeftForTheShell) {
    BareTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(terminal.start(Standing::SessionLeader, {"--terminal", "--time", kTime},
                               {"TERM=xterm-256color"}));
    ASSERT_NE(terminal.readUntilFound("\x1b[c", 0, settleLimit()), kNpos);
    // Ctrl+C at the first key-wait ends the program; the terminal answers later.
    terminal.type("\x03");
    readFor(terminal, 2 * kSlowLink);
    terminal.type("\x1b[?80;2$y\x1b[?62;4;22c");
    const auto exited = [&](std::string_view) {
        return std::string(" Z").find(support::processState(terminal.program().pid())) != kNpos;
    };
    ASSERT_TRUE(terminal.readUntil(exited, settleLimit()));
    EXPECT_EQ(terminal.program().exitWithin(settleLimit()), 0);
    EXPECT_EQ(terminal.unreadInput(), 0) << "the answer waits for the shell";
}

}  // namespace
}  // namespace bigdeal
