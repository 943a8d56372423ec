// The program played in a window on a virtual X display of its own, for the tests of the window
// host: started in a folder of its own with its messages kept in a file there, typed into with
// xdotool, and looked at until it shows the headless host's dump of the same keys.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PictureMatch.h"
#include "VirtualDisplay.h"
#include "support/SpawnedProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {

/// The time of day every test plays at.
inline constexpr const char* kFixedTime = "12:00:00.00";

/// Keys for one step of a game: text typed as a person types it, then Enter if asked.
struct Step {
    std::string typed;  ///< UTF-8
    bool enter = false;
};

/// The steps from the start: the heading's "a", a name with an umlaut, the first box.
inline const std::vector<Step> firstSteps{{"", false}, {"a", false}, {"Jürgen", true}, {"1", true}};

class WindowProgramTest : public ::testing::Test {
  protected:
    /// On a display of this size, with no window manager.
    explicit WindowProgramTest(int displayWidth = 1920, int displayHeight = 1200);

    /// Skipped without Xvfb and xdotool; starts the display.
    void SetUp() override;

    /// A virtual display of this size from now on, with no window manager.
    void useDisplay(int width, int height);

    /// The program started from now on plays its sound through this SDL driver, with these
    /// variables besides.
    void useSound(const std::string& driver, const std::vector<std::string>& settings = {});

    /// Starts the program in this environment, in the test's folder and a process group of
    /// its own, its messages kept apart from the test's in output.txt there; it is not waited
    /// for.
    void launch(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment);

    /// Starts the program in a window on the display and gives the window the keyboard focus.
    void start(const std::vector<std::string>& arguments = {"--time", kFixedTime});

    void key(const std::string& name) const;
    void type(const Step& step) const;

    /// The headless dumps of the steps' keys: the picture of each wait, up to the end.
    /// With `untilEnd`, the picture at the end of the keys comes last: the line as typed
    /// so far, which the window shows with the cursor in it.
    std::vector<ExpectedWait> expectedWaits(const std::vector<Step>& steps = firstSteps,
                                            bool untilEnd = false) const;

    /// Waits until the window shows the picture of the wait; the last difference when it
    /// never does. While a line is typed the window shows the editor's cursor, which the
    /// headless dump of the wait leaves out, so the cursor's cell is compared on its own: it
    /// must differ from the dump, the cursor being drawn over it.
    std::string awaitPicture(const ExpectedWait& expected,
                             std::chrono::milliseconds timeout = settleLimit()) const;

    /// Waits until the window has this size; the size it has last, nullopt once it is gone.
    std::optional<std::pair<int, int>> awaitSize(std::pair<int, int> wanted) const;

    /// The break asks for any key after a short pause that drops the keys typed before it; a
    /// loaded machine may stretch the pause, so a key is pressed until one is taken. True when
    /// the window went.
    bool pressKeysUntilGone() const;

    /// What the program wrote on standard output and error.
    std::string output() const;

    std::unique_ptr<VirtualDisplay> display_;
    /// The environment of the program and the tools on the display.
    std::vector<std::string> environment_;
    TemporaryFolder folder_;
    std::unique_ptr<SpawnedProgram> program_;
    /// The window that shows the program: its own, or the compositor's that it is shown in.
    Window window_ = 0;

  private:
    int displayWidth_;
    int displayHeight_;
};

}  // namespace bigdeal::support
