// Faults at every kind of wait of the program in a tmux pane: the signals that end it, and
// the terminal going away. A signal leaves the terminal's settings as they were found; a lost
// terminal ends the program at once. And a terminal that stops reading cannot hold the
// program when it is asked to end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "EndLimit.h"
#include "TmuxPane.h"

namespace bigdeal {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

/// How long the program may take to reach a wait on a loaded machine; only a test that fails
/// waits this long.
constexpr milliseconds kSettleTime{10000};

/// The kinds of wait: the round heading's key-wait for "a", the name line with two letters
/// typed, the box question's line, and the key-wait after a break in the name line.
enum class Wait { RoundHeading, NamePrompt, BoxQuestion, AfterBreak };

/// What happens to the program while it waits: a signal, or the terminal goes away, either
/// with the hang-up signal it brings or with that signal ignored, so that only the failing
/// reads tell.
enum class Fault { Terminate, HangUp, Interrupt, Quit, TerminalLost, TerminalLostQuietly };

std::string waitName(Wait wait) {
    switch (wait) {
        case Wait::RoundHeading:
            return "RoundHeading";
        case Wait::NamePrompt:
            return "NamePrompt";
        case Wait::BoxQuestion:
            return "BoxQuestion";
        case Wait::AfterBreak:
            return "AfterBreak";
    }
    return {};
}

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

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

class TerminalFaults : public ::testing::TestWithParam<std::tuple<Wait, Fault>> {
  protected:
    void SetUp() override {
        if (!tmuxAvailable() || runCommand({"bash", "-c", "true"}).status != 0) {
            GTEST_SKIP() << "tmux or bash is not installed";
        }
    }

    /// Starts the program as the foreground job of a shell with job control; `prefix` runs
    /// in the program's own shell before it. The shell writes down the terminal's settings
    /// before and after, and the program's exit status.
    void startProgram(const std::string& prefix) {
        const std::string folder = pane_.folder().string();
        std::string script;
        script += "ulimit -c 0\n";
        script += "set -m\n";
        script += "stty -g > " + folder + "/before\n";
        script += "sh -c '" + prefix + "echo $$ > " + folder + "/pid; exec " + BIGDEAL_BINARY +
                  " --terminal --time 12:00:00.00'\n";
        script += "echo $? > " + folder + "/status\n";
        script += "stty -g > " + folder + "/after\n";
        script += "exec sleep 60\n";
        pane_.start(script);
        const std::string pid = waitForFile(pane_.folder() / "pid", kSettleTime);
        ASSERT_FALSE(pid.empty()) << "the program did not start";
        pid_ = std::stoi(pid);
    }

    /// The program's state letter from /proc (R, S, Z…); ' ' once it is gone.
    char processState() const {
        const std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
        const std::size_t close = stat.rfind(')');
        return close == std::string::npos || close + 2 >= stat.size() ? ' ' : stat[close + 2];
    }

    /// True while the program sleeps in poll, as the terminal host does waiting for a key.
    bool sleepsInPoll() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
        long number = -1;
        in >> number;
#ifdef SYS_poll
        if (number == SYS_poll) {
            return true;
        }
#endif
        return number == SYS_ppoll;
    }

    /// Polls until the program sleeps waiting for a key, in three readings in a row: the pause
    /// after a break sleeps otherwise, and a full terminal may make a write poll for a moment.
    bool awaitKeyWait() const {
        const auto deadline = steady_clock::now() + kSettleTime;
        int readings = 0;
        do {
            readings = sleepsInPoll() ? readings + 1 : 0;
            if (readings == 3) {
                return true;
            }
            std::this_thread::sleep_for(milliseconds(20));
        } while (steady_clock::now() < deadline);
        return false;
    }

    /// Starts the program and brings it to the wait.
    void reach(Wait wait, const std::string& prefix) {
        ASSERT_NO_FATAL_FAILURE(startProgram(prefix));
        ASSERT_TRUE(pane_.waitForText("Runde 1", kSettleTime)) << joined(pane_.screen());
        if (wait != Wait::RoundHeading) {
            pane_.typeText("a");
            ASSERT_TRUE(pane_.waitForText("Ihr Name? ", kSettleTime)) << joined(pane_.screen());
        }
        if (wait == Wait::NamePrompt) {
            pane_.typeText("Ha");
            ASSERT_TRUE(pane_.waitForText("Ihr Name? Ha", kSettleTime)) << joined(pane_.screen());
        }
        if (wait == Wait::BoxQuestion) {
            pane_.typeText("Hans");
            pane_.sendKeys({"Enter"});
            ASSERT_TRUE(pane_.waitForText("Welche Kiste m\u00f6chten Sie?", kSettleTime))
                << joined(pane_.screen());
        }
        if (wait == Wait::AfterBreak) {
            pane_.sendKeys({"C-c"});
            ASSERT_TRUE(
                pane_.waitForText("Beliebige Taste zum Fortsetzen dr\u00fccken", kSettleTime))
                << joined(pane_.screen());
        }
        ASSERT_TRUE(awaitKeyWait()) << "the program never waits for a key";
    }

    TmuxPane pane_;
    int pid_ = 0;
};

TEST_P(TerminalFaults, EndTheProgramAndLeaveTheTerminalAsFound) {
    auto [wait, fault] = GetParam();
    const bool lost = signalOf(fault) == 0;
    ASSERT_NO_FATAL_FAILURE(
        reach(wait, fault == Fault::TerminalLostQuietly ? "trap \"\" HUP; " : ""));
    if (lost) {
        pane_.killServer();
        const auto deadline = steady_clock::now() + testing::terminalLostLimit;
        while (std::string(" Z").find(processState()) == std::string::npos &&
               steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(5));
        }
        EXPECT_NE(std::string(" Z").find(processState()), std::string::npos)
            << "still running a second after the terminal went away, state " << processState();
        return;
    }
    ASSERT_EQ(::kill(pid_, signalOf(fault)), 0);
    // SIGQUIT gives the terminal back and then ends the program as the signal does.
    EXPECT_EQ(waitForFile(pane_.folder() / "status"), fault == Fault::Quit ? "131\n" : "0\n");
    const std::string before = readFile(pane_.folder() / "before");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(waitForFile(pane_.folder() / "after"), before);
    EXPECT_EQ(pane_.format("#{alternate_on}"), "0");
}

INSTANTIATE_TEST_SUITE_P(EveryWait, TerminalFaults,
                         ::testing::Combine(::testing::Values(Wait::RoundHeading, Wait::NamePrompt,
                                                              Wait::BoxQuestion, Wait::AfterBreak),
                                            ::testing::Values(Fault::Terminate, Fault::HangUp,
                                                              Fault::Interrupt, Fault::Quit,
                                                              Fault::TerminalLost,
                                                              Fault::TerminalLostQuietly)),
                         [](const auto& testInfo) {
                             return faultName(std::get<1>(testInfo.param)) + "At" +
                                    waitName(std::get<0>(testInfo.param));
                         });

/// The program on a pseudo-terminal whose other side the test holds and never reads.
class UnreadTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        controller_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(controller_, 0);
        ASSERT_EQ(::grantpt(controller_), 0);
        ASSERT_EQ(::unlockpt(controller_), 0);
        const winsize size{25, 80, 0, 0};
        ASSERT_EQ(::ioctl(controller_, TIOCSWINSZ, &size), 0);
        terminalName_ = ::ptsname(controller_);
        terminal_ = ::open(terminalName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal_, 0);
        ASSERT_EQ(::tcgetattr(terminal_, &found_), 0);
    }

    /// Kills the program if it still runs, and waits for it.
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(terminal_);
        ::close(controller_);
    }

    /// Starts the program in a session of its own, with the terminal as its controlling one.
    void start() {
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::setsid();
            const int fd = ::open(terminalName_.c_str(), O_RDWR);
            ::dup2(fd, 0);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(BIGDEAL_BINARY, BIGDEAL_BINARY, "--terminal", "--time", "12:00:00.00",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    /// The bytes the program wrote that wait to be read.
    int unreadBytes() const {
        int count = 0;
        ::ioctl(controller_, FIONREAD, &count);
        return count;
    }

    /// The exit status once the program ends within the time; −1 when it is still running
    /// or did not exit normally.
    int exitWithin(milliseconds limit) {
        const auto deadline = steady_clock::now() + limit;
        do {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(milliseconds(5));
        } while (steady_clock::now() < deadline);
        return -1;
    }

    int controller_ = -1;
    int terminal_ = -1;
    std::string terminalName_;
    termios found_{};
    pid_t pid_ = 0;
};

TEST_F(UnreadTerminal, TerminateEndsTheProgramWhileItWaitsToWrite) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Each resize makes the program draw the whole screen again, at least a kilobyte: 300 of
    // them are far more than the terminal holds, so that the program waits to write.
    std::this_thread::sleep_for(milliseconds(300));
    for (int resize = 0; resize < 300; ++resize) {
        ::kill(pid_, SIGWINCH);
        std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_GT(unreadBytes(), 0) << "the program wrote nothing";
    ASSERT_EQ(::kill(pid_, SIGTERM), 0);
    EXPECT_EQ(exitWithin(testing::terminalLostLimit), 0)
        << "still running after the request to end";
    termios after{};
    ASSERT_EQ(::tcgetattr(terminal_, &after), 0);
    EXPECT_EQ(after.c_lflag, found_.c_lflag);
    EXPECT_EQ(after.c_iflag, found_.c_iflag);
    EXPECT_EQ(after.c_oflag, found_.c_oflag);
}

}  // namespace
}  // namespace bigdeal
