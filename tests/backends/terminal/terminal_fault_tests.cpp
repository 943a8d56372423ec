// Faults at every kind of wait of the program in a tmux pane: the signals that end it, and
// the terminal going away. A signal leaves the terminal's settings as they were found; a lost
// terminal ends the program at once. And a terminal that stops reading cannot hold the
// program when it is asked to end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "TerminalProgram.h"
#include "files/Descriptor.h"
#include "support/FaultMatrix.h"
#include "support/ProcessState.h"
#include "support/SpawnedProgram.h"
#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal {
namespace {

using std::chrono::milliseconds;
using support::endLimit;
using support::settleLimit;
using support::Wait;

/// What happens to the program while it waits: a signal, or the terminal goes away, either
/// with the hang-up signal it brings or with that signal ignored, so that only the failing
/// reads tell.
enum class Fault { Terminate, HangUp, Interrupt, Quit, TerminalLost, TerminalLostQuietly };

std::string faultName(Fault fault) {
    switch (fault) {
        case Fault::Terminate:
            return "Terminate";
        case Fault::HangUp:
            return "HangUp";
        case Fault::Interrupt:
            return "Interrupt";
        case Fault::Quit:
            return "Quit";
        case Fault::TerminalLost:
            return "TerminalLost";
        case Fault::TerminalLostQuietly:
            return "TerminalLostQuietly";
    }
    return {};
}

/// The signal of a fault that is one.
int signalOf(Fault fault) {
    switch (fault) {
        case Fault::Terminate:
            return SIGTERM;
        case Fault::HangUp:
            return SIGHUP;
        case Fault::Interrupt:
            return SIGINT;
        case Fault::Quit:
            return SIGQUIT;
        case Fault::TerminalLost:
        case Fault::TerminalLostQuietly:
            break;
    }
    return 0;
}

class TerminalFaults : public TerminalProgramTest,
                       public ::testing::WithParamInterface<std::tuple<Wait, Fault>> {
  protected:
    /// Starts the program and brings it to the wait, at the name prompt with two letters
    /// typed. Where the terminal is to go away, the hang-up signal it brings is ignored for the
    /// quiet case, and the leak check is off.
    void reach(Wait wait, Fault fault) {
        ProgramStart start;
        start.prefix = fault == Fault::TerminalLostQuietly ? "trap \"\" HUP; " : "";
        start.leakCheck = signalOf(fault) != 0;
        ASSERT_NO_FATAL_FAILURE(startProgram(start));
        ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
        if (wait != Wait::RoundHeading) {
            pane_.typeText("a");
            ASSERT_TRUE(pane_.waitForText("Ihr Name? ")) << joined(pane_.screen());
        }
        if (wait == Wait::NamePrompt) {
            pane_.typeText("Ha");
            ASSERT_TRUE(pane_.waitForText("Ihr Name? Ha")) << joined(pane_.screen());
        }
        if (wait == Wait::AfterBreak) {
            pane_.sendKeys({"C-c"});
            ASSERT_TRUE(pane_.waitForText("Beliebige Taste zum Fortsetzen dr\u00fccken"))
                << joined(pane_.screen());
        }
        ASSERT_TRUE(support::awaitInputWait(pid_, settleLimit()))
            << "the program never waits for a key";
    }
};

TEST_P(TerminalFaults, EndTheProgramAndLeaveTheTerminalAsFound) {
    auto [wait, fault] = GetParam();
    ASSERT_NO_FATAL_FAILURE(reach(wait, fault));
    if (signalOf(fault) == 0) {
        pane_.killServer();
        EXPECT_TRUE(waitForProcessState(" Z", endLimit()))
            << "still running after the terminal went away, state " << processState();
        return;
    }
    signalProgram(signalOf(fault));
    // SIGINT is the end of the keys, as Ctrl+C at a wait for a letter is; every other signal
    // gives the terminal back and then ends the program as the signal does, so that whoever
    // started it can tell (128 + the signal's number).
    const int signal = signalOf(fault);
    EXPECT_EQ(exitStatus(), std::to_string(signal == SIGINT ? 0 : 128 + signal) + "\n");
    expectSettingsAsFound();
}

INSTANTIATE_TEST_SUITE_P(EveryWait, TerminalFaults,
                         ::testing::Combine(support::everyWait(),
                                            ::testing::Values(Fault::Terminate, Fault::HangUp,
                                                              Fault::Interrupt, Fault::Quit,
                                                              Fault::TerminalLost,
                                                              Fault::TerminalLostQuietly)),
                         support::faultAtWaitNames(&faultName));

/// The program on a pseudo-terminal whose other side the test holds and never reads.
class UnreadTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        controller_ = std::make_unique<Descriptor>(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        const int controller = controller_->get();
        ASSERT_GE(controller, 0);
        ASSERT_EQ(::grantpt(controller), 0);
        ASSERT_EQ(::unlockpt(controller), 0);
        const winsize size{25, 80, 0, 0};
        ASSERT_EQ(::ioctl(controller, TIOCSWINSZ, &size), 0);
        terminal_ = std::make_unique<Descriptor>(
            ::open(::ptsname(controller), O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_GE(terminal_->get(), 0);
        ASSERT_EQ(::tcgetattr(terminal_->get(), &found_), 0);
    }

    /// Starts the program in a session of its own, with the terminal as its controlling one.
    void start() {
        const int terminal = terminal_->get();
        program_ = std::make_unique<support::SpawnedProgram>(
            support::Launch{.arguments = {"--terminal", "--time", kTime},
                            .streams = {terminal, terminal, terminal},
                            .ownSession = true});
        ASSERT_TRUE(program_->started());
    }

    /// The bytes the program wrote that wait to be read.
    int unreadBytes() const {
        int count = 0;
        ::ioctl(controller_->get(), FIONREAD, &count);
        return count;
    }

    std::unique_ptr<Descriptor> controller_;
    std::unique_ptr<Descriptor> terminal_;
    termios found_{};
    /// Killed and waited for, if it still runs, before the terminal closes.
    std::unique_ptr<support::SpawnedProgram> program_;
};

TEST_F(UnreadTerminal, TerminateEndsTheProgramWhileItWaitsToWrite) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Each resize makes the program draw the whole screen again, at least a kilobyte: 300 of
    // them are far more than the terminal holds, so that the program waits to write.
    std::this_thread::sleep_for(milliseconds(300));
    for (int resize = 0; resize < 300; ++resize) {
        ::kill(program_->pid(), SIGWINCH);
        std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_GT(unreadBytes(), 0) << "the program wrote nothing";
    ASSERT_EQ(::kill(program_->pid(), SIGTERM), 0);
    EXPECT_TRUE(program_->exitWithin(endLimit())) << "still running after the request to end";
    EXPECT_EQ(program_->endingSignal(), SIGTERM);
    termios after{};
    ASSERT_EQ(::tcgetattr(terminal_->get(), &after), 0);
    EXPECT_EQ(after.c_lflag, found_.c_lflag);
    EXPECT_EQ(after.c_iflag, found_.c_iflag);
    EXPECT_EQ(after.c_oflag, found_.c_oflag);
}

}  // namespace
}  // namespace bigdeal
