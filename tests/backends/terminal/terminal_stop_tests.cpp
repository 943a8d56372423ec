// Stops of the program on a bare pseudo-terminal: a stop that the kernel drops, since no
// job-control shell is there to continue the program, leaves the terminal taken; a stop in the
// middle of a picture leaves no piece of it behind once the program goes on.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "BareTerminal.h"
#include "TerminalProgram.h"
#include "support/ProcessState.h"
#include "support/TimeLimits.h"

namespace bigdeal {
namespace {

using support::settleLimit;

constexpr std::string_view kLeave = "\x1b[?1049l";
constexpr std::string_view kEnter = "\x1b[?1049h";
constexpr auto npos = std::string::npos;

TEST(TerminalStops, AStopThatTheKernelDropsLeavesTheTerminalTaken) {
    BareTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(terminal.start(Standing::SessionLeader, {"--terminal", "--time", kTime},
                               {"TERM=xterm-256color"}));
    ASSERT_NE(terminal.readUntilFound("Runde", 0, settleLimit()), npos);
    ASSERT_TRUE(support::awaitInputWait(terminal.program().pid(), settleLimit()));
    const std::size_t before = terminal.output().size();
    // A session leader's process group has no shell to continue it: the kernel drops the stop.
    ASSERT_TRUE(terminal.program().sendSignal(SIGTSTP));
    const std::size_t leave = terminal.readUntilFound(kLeave, before, settleLimit());
    ASSERT_NE(leave, npos) << "the terminal was not given back for the stop";
    EXPECT_NE(terminal.readUntilFound(kEnter, leave, settleLimit()), npos)
        << "the terminal was not taken again";
    EXPECT_TRUE(terminal.isRaw());
    EXPECT_NE(support::processState(terminal.program().pid()), 'T');
    // The game goes on in the terminal, drawn anew: the key is read at once.
    const std::size_t redrawn = terminal.output().size();
    terminal.type("a");
    EXPECT_NE(terminal.readUntilFound("Name", redrawn, settleLimit()), npos)
        << ::testing::PrintToString(terminal.output().substr(before));
}

}  // namespace
}  // namespace bigdeal
