// Faults at every kind of wait of the program in a window: the window closed, a signal to stop,
// the X server killed. Each ends the program at once, none leaves a process of it behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>

#include "PictureMatch.h"
#include "VirtualDisplay.h"
#include "support/Descriptor.h"
#include "support/HeadlessDumps.h"
#include "support/ProcessState.h"
#include "support/SpawnedProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr const char* fixedTime = "12:00:00.00";

/// The kinds of wait that differ: the round heading's key-wait for "a", a line (the name's;
/// the box questions read theirs the same way), and the key-wait after a break in the line.
enum class Wait { RoundHeading, NamePrompt, AfterBreak };

/// What happens to the program while it waits.
enum class Fault { CloseWindow, Terminate, Interrupt, KillServer };

std::string waitName(Wait wait) {
    switch (wait) {
        case Wait::RoundHeading:
            return "RoundHeading";
        case Wait::NamePrompt:
            return "NamePrompt";
        case Wait::AfterBreak:
            return "AfterBreak";
    }
    return {};
}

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

class WindowFaults : public ::testing::TestWithParam<std::tuple<Wait, Fault>> {
  protected:
    void SetUp() override {
        if (!toolExists("Xvfb") || !toolExists("xdotool")) {
            GTEST_SKIP() << "Xvfb and xdotool are needed (Debian packages xvfb and xdotool)";
        }
        display_ = std::make_unique<VirtualDisplay>(800, 600);
        ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
        environment_ = desktopEnvironment(
            {"DISPLAY=" + display_->name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    }

    /// The pictures of the heading and the name prompt, as the headless host shows them.
    std::vector<ExpectedWait> headlessPictures() const {
        TemporaryFolder dumps;
        std::vector<ExpectedWait> pictures;
        for (const Dump& dump : playHeadless("a", fixedTime, dumps.path())) {
            pictures.push_back(expectedWaitOf(dump));
        }
        return pictures;
    }

    void key(const std::string& name) const { runTool({"xdotool", "key", name}, environment_); }

    /// Polls until the window shows the wait's picture; the last difference when it never
    /// does.
    std::string awaitPicture(const ExpectedWait& expected) const {
        auto deadline = steady_clock::now() + settleLimit();
        std::string difference;
        do {
            difference = differenceFromScaled(expected.picture, display_->capture(window_),
                                              expected.cursorCell);
            if (difference.empty()) {
                return {};
            }
            std::this_thread::sleep_for(milliseconds(50));
        } while (steady_clock::now() < deadline);
        return difference;
    }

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
        std::vector<ExpectedWait> pictures = headlessPictures();
        ASSERT_GE(pictures.size(), 2u);
        const Descriptor output(::open((folder_.path() / "output.txt").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        program_ =
            std::make_unique<SpawnedProgram>(Launch{.arguments = {"--window", "--time", fixedTime},
                                                    .environment = environment_,
                                                    .streams = {-1, output.get(), output.get()},
                                                    .folder = folder_.path(),
                                                    .ownGroup = true});
        auto found = display_->findWindow("Big Deal", static_cast<int>(settleLimit().count()));
        ASSERT_TRUE(found) << "no window \"Big Deal\" appeared";
        window_ = *found;
        ASSERT_TRUE(display_->focus(window_)) << "the window does not take the keyboard focus";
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

    /// What the program wrote on standard output and error.
    std::string output() const { return readFile(folder_.path() / "output.txt"); }

    /// Set before the X server is killed; it outlives the display's connection.
    std::optional<ServerLossSurvived> survived_;
    std::unique_ptr<VirtualDisplay> display_;
    std::vector<std::string> environment_;
    TemporaryFolder folder_;
    std::unique_ptr<SpawnedProgram> program_;
    Window window_ = 0;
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
            EXPECT_EQ(program_->exitWithin(endLimit()), 0);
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
                         ::testing::Combine(::testing::Values(Wait::RoundHeading, Wait::NamePrompt,
                                                              Wait::AfterBreak),
                                            ::testing::Values(Fault::CloseWindow, Fault::Terminate,
                                                              Fault::Interrupt, Fault::KillServer)),
                         [](const auto& testInfo) {
                             return faultName(std::get<1>(testInfo.param)) + "At" +
                                    waitName(std::get<0>(testInfo.param));
                         });

}  // namespace
}  // namespace bigdeal::support
