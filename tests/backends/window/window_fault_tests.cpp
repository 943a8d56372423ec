// Faults at every kind of wait of the program in a window: the window closed, a signal to stop,
// the X server killed. Each ends the program at once, none leaves a process of it behind.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>

#include "WindowProgram.h"
#include "support/FaultMatrix.h"
#include "support/ProcessState.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

/// What happens to the program while it waits.
enum class Fault { CloseWindow, Terminate, Interrupt, KillServer };

std::string faultName(Fault fault) {
    switch (fault) {
        case Fault::CloseWindow:
            return "CloseWindow";
        case Fault::Terminate:
            return "Terminate";
        case Fault::Interrupt:
            return "Interrupt";
        case Fault::KillServer:
            return "KillServer";
    }
    return {};
}

/// The X server at the other end of the connection.
pid_t serverOf(Display* connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(ConnectionNumber(connection), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return -1;
    }
    return peer.pid;
}

/// Lets the test's own connection outlive the X server: by default Xlib ends the whole
/// program at the first request that finds its connection broken.
class ServerLossSurvived {
  public:
    explicit ServerLossSurvived(Display* connection) : previous_(XSetIOErrorHandler(&quiet)) {
        XSetIOErrorExitHandler(connection, &carryOn, nullptr);
    }
    ~ServerLossSurvived() { XSetIOErrorHandler(previous_); }
    ServerLossSurvived(const ServerLossSurvived&) = delete;
    ServerLossSurvived& operator=(const ServerLossSurvived&) = delete;

  private:
    static int quiet(Display*) { return 0; }
    static void carryOn(Display*, void*) {}
    int (*previous_)(Display*);
};

/// The program in a window on a display of 800 × 600 without a window manager.
class WindowFaults : public WindowProgramTest,
                     public ::testing::WithParamInterface<std::tuple<Wait, Fault>> {
  protected:
    WindowFaults() : WindowProgramTest(800, 600) {}

    /// Polls until the window shows something else than the wait's picture.
    bool awaitChangeFrom(const ExpectedWait& shown) const {
        auto deadline = steady_clock::now() + settleLimit();
        do {
            RgbPicture now = display_->capture(window_);
            if (!differenceFromScaled(shown.picture, now, shown.cursorCell).empty()) {
                return true;
            }
            std::this_thread::sleep_for(milliseconds(50));
        } while (steady_clock::now() < deadline);
        return false;
    }

    /// Starts the program and brings it to the wait.
    void reach(Wait wait) {
        const std::vector<ExpectedWait> pictures = expectedWaits({{"", false}, {"a", false}});
        ASSERT_GE(pictures.size(), 2u);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_EQ(awaitPicture(pictures[0]), "") << "at the round heading";
        if (wait != Wait::RoundHeading) {
            key("a");
            ASSERT_EQ(awaitPicture(pictures[1]), "") << "at the name prompt";
        }
        if (wait == Wait::AfterBreak) {
            key("ctrl+c");
            ASSERT_TRUE(awaitChangeFrom(pictures[1])) << "the break shows nothing";
        }
        ASSERT_TRUE(awaitInputWait(program_->pid(), settleLimit()))
            << "the program never waits for an event";
    }

    /// The display's connection is closed while the loss of its server is still survived.
    void TearDown() override { display_.reset(); }

    /// Set before the X server is killed.
    std::optional<ServerLossSurvived> survived_;
};

TEST_P(WindowFaults, EndTheProgramAtOnceAndLeaveNothingBehind) {
    auto [wait, fault] = GetParam();
    ASSERT_NO_FATAL_FAILURE(reach(wait));
    switch (fault) {
        case Fault::CloseWindow:
        case Fault::Terminate:
        case Fault::Interrupt:
            if (fault == Fault::CloseWindow) {
                display_->requestClose(window_);
            } else {
                ::kill(program_->pid(), fault == Fault::Terminate ? SIGTERM : SIGINT);
            }
            // The window goes as soon as the show ends; the exit may take the sanitizers' leak
            // check besides.
            EXPECT_TRUE(display_->awaitGone(window_, endLimit())) << "the window is still there";
            // Closing the window and Ctrl+C are the player's ways out; a signal to end is not
            // the end of a game, and the program ends by it.
            if (fault == Fault::Terminate) {
                EXPECT_TRUE(program_->exitWithin(endLimit()));
                EXPECT_EQ(program_->endingSignal(), SIGTERM);
            } else {
                EXPECT_EQ(program_->exitWithin(endLimit()), 0) << output();
            }
            break;
        case Fault::KillServer: {
            survived_.emplace(display_->connection());
            pid_t server = serverOf(display_->connection());
            ASSERT_GT(server, 0);
            ASSERT_EQ(::kill(server, SIGKILL), 0);
            std::optional<int> status = program_->exitWithin(2 * endLimit());
            ASSERT_TRUE(status) << "the program hangs without its X server";
            // A lost display is a failure: the program says so and does not claim success.
            EXPECT_GT(*status, 0);
            EXPECT_NE(output(), "") << "the program ends without a word";
            break;
        }
    }
    EXPECT_TRUE(program_->groupGone()) << "a process of the program is left";
}

INSTANTIATE_TEST_SUITE_P(EveryWait, WindowFaults,
                         ::testing::Combine(everyWait(),
                                            ::testing::Values(Fault::CloseWindow, Fault::Terminate,
                                                              Fault::Interrupt, Fault::KillServer)),
                         faultAtWaitNames(&faultName));

}  // namespace
}  // namespace bigdeal::support
