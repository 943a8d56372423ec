// Stops of the program on a bare pseudo-terminal: a stop that the kernel drops, since no
// job-control shell is there to continue the program, leaves the terminal taken; a stop in the
// middle of a picture leaves no piece of it behind once the program goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "BareTerminal.h"
#include "TerminalProgram.h"
#include "support/ProcessState.h"
#include "support/TimeLimits.h"

namespace bigdeal {
namespace {

using support::settleLimit;

constexpr std::string_view kLeave = "\x1b[?1049l";
constexpr std::string_view kEnter = "\x1b[?1049h";
constexpr auto kNpos = std::string::npos;

TEST(TerminalStops, AStopThatTheKernelDropsLeavesTheTerminalTaken) {
    BareTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(terminal.start(Standing::SessionLeader, {"--terminal", "--time", kTime},
                               {"TERM=xterm-256color"}));
    ASSERT_NE(terminal.readUntilFound("Runde", 0, settleLimit()), kNpos);
    ASSERT_TRUE(support::awaitInputWait(terminal.program().pid(), settleLimit()));
    const std::size_t before = terminal.output().size();
    // A session leader's process group has no shell to continue it: the kernel drops the stop.
    ASSERT_TRUE(terminal.program().sendSignal(SIGTSTP));
    const std::size_t leave = terminal.readUntilFound(kLeave, before, settleLimit());
    ASSERT_NE(leave, kNpos) << "the terminal was not given back for the stop";
    EXPECT_NE(terminal.readUntilFound(kEnter, leave, settleLimit()), kNpos)
        << "the terminal was not taken again";
    EXPECT_TRUE(terminal.isRaw());
    EXPECT_NE(support::processState(terminal.program().pid()), 'T');
    // The game goes on in the terminal, drawn anew: the key is read at once.
    const std::size_t redrawn = terminal.output().size();
    terminal.type("a");
    EXPECT_NE(terminal.readUntilFound("Name", redrawn, settleLimit()), kNpos)
        << ::testing::PrintToString(terminal.output().substr(before));
}

TEST(TerminalStops, AfterAStopInThePictureItsRestIsDroppedForTheRedraw) {
    BareTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(terminal.start(Standing::ProcessGroup, {"--terminal", "--time", kTime},
                               {"TERM=xterm-256color"}));
    // Answered as a terminal that draws sixels.
    const std::size_t queries = terminal.readUntilFound("\x1b[c", 0, settleLimit());
    ASSERT_NE(queries, kNpos);
    terminal.type("\x1b[?63;4c");
    ASSERT_NE(terminal.readUntilFound("\x1bP", queries, settleLimit()), kNpos) << "no sixels";
    ASSERT_TRUE(support::awaitInputWait(terminal.program().pid(), settleLimit()));
    const std::size_t started = terminal.output().size();
    // Each resize draws the whole screen again, the picture with it; unread, the terminal
    // fills, and the program waits in the middle of a painting.
    const pid_t pid = terminal.program().pid();
    const auto deadline = std::chrono::steady_clock::now() + settleLimit();
    while (!support::waitsToWrite(pid) && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(terminal.program().sendSignal(SIGWINCH));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(support::waitsToWrite(pid)) << "the program never waited to write";
    ASSERT_TRUE(terminal.program().sendSignal(SIGTSTP));
    ASSERT_TRUE(support::awaitProcessState(pid, "T", settleLimit()));
    ASSERT_TRUE(terminal.program().sendSignal(SIGCONT));
    // Read until the program waits for a key again with the picture drawn again: it may also
    // sleep in a poll while the terminal takes the redraw, between its clear and the picture.
    ASSERT_TRUE(terminal.readUntil(
        [&](std::string_view output) {
            const std::size_t entered = output.find(kEnter, started);
            return entered != kNpos && output.find("\x1bP", entered) != kNpos &&
                   !terminal.isFull() && support::sleepsInPoll(pid);
        },
        settleLimit()))
        << "the picture was not drawn again";
    const std::size_t resumed = terminal.output().find(kEnter, started);
    const std::string after = terminal.output().substr(resumed);
    const std::size_t entered = after.find("\x1b[2J");
    ASSERT_NE(entered, kNpos);
    // The full redraw, cleared in colour 0, follows at once: nothing of the painting that the
    // stop cut short, whose picture's rest would be text outside its sequence.
    EXPECT_TRUE(after.substr(entered + 4).starts_with("\x1b[0;"))
        << ::testing::PrintToString(after.substr(entered + 4, 200));
}

}  // namespace
}  // namespace bigdeal
