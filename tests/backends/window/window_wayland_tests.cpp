// The program on a Wayland desktop, Weston nested in a virtual X display, with no way to the X
// display itself: the window opens full screen on Weston's output, shows the first screens as
// the headless dumps do, takes keys typed on a German layout, and a break ends the program at
// the next key with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "NestedWeston.h"
#include "WindowProgram.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

/// Weston's output, 4:3 so that the picture fills it.
constexpr int kOutputWidth = 1280;
constexpr int kOutputHeight = 960;

class OnWayland : public WindowProgramTest {
  protected:
    OnWayland() : WindowProgramTest(kOutputWidth, kOutputHeight) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowProgramTest::SetUp());
        if (IsSkipped()) {
            return;
        }
        if (!toolExists("weston")) {
            GTEST_SKIP() << "weston is needed (Debian package weston)";
        }
        weston_ =
            std::make_unique<NestedWeston>(*display_, runtime_.path(), kOutputWidth, kOutputHeight);
        ASSERT_TRUE(weston_->ok()) << "Weston shows no output";
        // Keys typed on the X display reach Weston through its window, and it gives them to
        // the program it shows.
        ASSERT_TRUE(display_->focus(weston_->output())) << "Weston does not take the focus";
    }

    /// True once the program has ended, a key pressed now and then: the break asks for any
    /// key after a pause that drops the keys typed before it.
    bool pressKeysUntilEnded() const {
        const auto deadline = steady_clock::now() + settleLimit();
        while (steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(300));
            key("x");
            if (program_->exitWithin(milliseconds(300))) {
                return true;
            }
        }
        return false;
    }

    TemporaryFolder runtime_;
    std::unique_ptr<NestedWeston> weston_;
};

TEST_F(OnWayland, TheWindowShowsTheFirstScreensTakesKeysAndEndsWithStatusZero) {
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_GE(expected.size(), 3u) << "the headless run did not reach the first box";
    launch({"--time", kFixedTime}, weston_->clientEnvironment({"SDL_AUDIODRIVER=dummy"}));
    window_ = weston_->output();
    for (std::size_t i = 0; i < 3; ++i) {
        type(firstSteps[i]);
        EXPECT_EQ(awaitPicture(expected[i]), "") << "at wait " << i + 1;
    }
    key("ctrl+c");
    ASSERT_TRUE(pressKeysUntilEnded()) << "no key ended the program";
    EXPECT_EQ(program_->exitWithin(endLimit()), 0);
    EXPECT_EQ(output(), "");
}

}  // namespace
}  // namespace bigdeal::support
