// The program in a window under openbox, on 1920 × 1080 with a panel of 26 pixels along the
// bottom (as IceWM's taskbar makes the work area 1920 × 1054): the first size is the largest
// 4:3 one in nine tenths of the work area and lies within it; full screen goes through the
// window manager and back to the old place and size; the window manager's close ends the show
// with status 0; F12 saves a screenshot while PrintScreen, which the desktop takes, leaves the
// window the focus back once the desktop is done with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "WindowManager.h"
#include "WindowProgram.h"
#include "support/PngFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kPanelHeight = 26;

class UnderAWindowManager : public WindowProgramTest {
  protected:
    UnderAWindowManager() : WindowProgramTest(kScreenWidth, kScreenHeight) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowProgramTest::SetUp());
        if (IsSkipped()) {
            return;
        }
        if (!toolExists("openbox")) {
            GTEST_SKIP() << "openbox is needed (Debian package openbox)";
        }
        manager_ = std::make_unique<WindowManager>(*display_, home_.path());
        ASSERT_TRUE(manager_->ok()) << "openbox does not manage the display";
        ASSERT_TRUE(manager_->addPanel(kPanelHeight)) << "the work area does not leave the panel";
    }

    /// Starts the program and waits for its first screen.
    void startAtTheHeading() {
        expected_ = expectedWaits();
        ASSERT_GE(expected_.size(), 2u) << "the headless run did not reach the name prompt";
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_EQ(awaitPicture(expected_[0]), "") << "at the round heading";
    }

    /// True once the focus is on the window (`onIt`) or elsewhere.
    bool awaitFocus(bool onIt) const {
        auto deadline = steady_clock::now() + settleLimit();
        while ((display_->focused() == window_) != onIt) {
            if (steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
        return true;
    }

    bool fullscreen() const {
        auto states = display_->windowStates(window_);
        return std::ranges::find(states, "_NET_WM_STATE_FULLSCREEN") != states.end();
    }

    /// The screenshot of this name once it is written whole; empty when none comes.
    RgbPicture awaitScreenshot(const std::string& name) const {
        const std::filesystem::path path = folder_.path() / name;
        auto deadline = steady_clock::now() + settleLimit();
        std::error_code ignored;
        // The name is claimed with an empty file, which the finished picture then replaces.
        while (!(std::filesystem::exists(path, ignored) &&
                 std::filesystem::file_size(path, ignored) > 0) &&
               steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(20));
        }
        return std::filesystem::exists(path, ignored) ? readPng(path) : RgbPicture{};
    }

    TemporaryFolder home_;
    std::unique_ptr<WindowManager> manager_;
    std::vector<ExpectedWait> expected_;
};

TEST_F(UnderAWindowManager, TheWindowOpensAtTheLargestFourByThreeInNineTenthsOfTheWorkArea) {
    ASSERT_NO_FATAL_FAILURE(startAtTheHeading());
    // Nine tenths of 1054 rows are 948, and 4:3 of that 1264 columns: twice 640 × 480 would
    // not fit, and once is half as big.
    EXPECT_EQ(display_->windowSize(window_), (std::pair{1264, 948}));
    auto place = display_->windowPosition(window_);
    ASSERT_TRUE(place);
    EXPECT_GE(place->first, 0);
    EXPECT_GE(place->second, 0);
    EXPECT_LE(place->first + 1264, kScreenWidth) << "the window leaves the screen";
    EXPECT_LE(place->second + 948, kScreenHeight - kPanelHeight) << "the panel covers the window";
}

TEST_F(UnderAWindowManager, FullScreenIsTheWindowManagersAndGivesTheOldPlaceAndSizeBack) {
    ASSERT_NO_FATAL_FAILURE(startAtTheHeading());
    auto place = display_->windowPosition(window_);
    auto size = display_->windowSize(window_);
    for (const char* toggle : {"F11", "alt+Return"}) {
        key(toggle);
        EXPECT_EQ(awaitSize({kScreenWidth, kScreenHeight}),
                  (std::pair{kScreenWidth, kScreenHeight}))
            << toggle;
        EXPECT_TRUE(fullscreen()) << toggle << ": the window manager was not asked";
        EXPECT_EQ(display_->windowPosition(window_), (std::pair{0, 0})) << toggle;
        EXPECT_EQ(awaitPicture(expected_[0]), "") << toggle << ", full screen";
        key(toggle);
        ASSERT_TRUE(size);
        EXPECT_EQ(awaitSize(*size), size) << toggle;
        EXPECT_FALSE(fullscreen()) << toggle;
        EXPECT_EQ(display_->windowPosition(window_), place) << toggle;
        EXPECT_EQ(awaitPicture(expected_[0]), "") << toggle << ", in the window again";
    }
    // Neither key reached the show, which still waits for its "a".
    key("a");
    EXPECT_EQ(awaitPicture(expected_[1]), "") << "at the name prompt";
}

TEST_F(UnderAWindowManager, TheWindowManagersCloseEndsTheProgramWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(startAtTheHeading());
    key("a");
    ASSERT_EQ(awaitPicture(expected_[1]), "") << "at the name prompt";
    // Openbox closes the focused window on Alt+F4, as its close button does.
    key("alt+F4");
    EXPECT_TRUE(display_->awaitGone(window_, endLimit())) << "the window is still there";
    EXPECT_EQ(program_->exitWithin(endLimit()), 0);
    EXPECT_EQ(output(), "");
    EXPECT_TRUE(program_->groupGone()) << "a process of the program is left";
}

TEST_F(UnderAWindowManager, F12SavesAScreenshotAfterTheDesktopTookPrintScreen) {
    ASSERT_NO_FATAL_FAILURE(startAtTheHeading());
    // Openbox binds PrintScreen to scrot, which it cannot find here: it says so in a dialog
    // that takes the focus. Once the dialog is dismissed, the window has the focus again.
    key("Print");
    ASSERT_TRUE(awaitFocus(false)) << "the desktop left PrintScreen to the window";
    key("Return");
    ASSERT_TRUE(awaitFocus(true)) << "the window does not get the focus back";
    key("F12");
    RgbPicture shot = awaitScreenshot("bigdeal-0001.png");
    EXPECT_EQ(shot.width * 3, shot.height * 4)
        << "a screenshot of " << shot.width << " × " << shot.height;
    EXPECT_EQ(differenceFromScaled(expected_[0].picture, shot), "");
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "bigdeal-0002.png"))
        << "PrintScreen reached the window too";
    // The keys that save pictures never reach the show: it still waits for its "a".
    key("a");
    EXPECT_EQ(awaitPicture(expected_[1]), "") << "at the name prompt";
}

}  // namespace
}  // namespace bigdeal::support
