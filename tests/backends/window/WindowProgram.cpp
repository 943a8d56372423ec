// The program is compared with the headless host's dumps of the same keys, each scaled to the
// 4:3 picture the window shows.
#include "WindowProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <thread>

#include "backends/window/PictureGeometry.h"
#include "files/Descriptor.h"
#include "pc/Cp437.h"
#include "support/HeadlessDumps.h"
#include "support/TextFiles.h"

namespace bigdeal::support {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

/// True when the centre of the cursor's cell shows another colour in the window than in the
/// dump.
bool cursorShown(const ExpectedWait& expected, const RgbPicture& shown) {
    // The picture may fill only part of the window, so the cell is located inside this rectangle
    // and then shifted by its corner.
    PixelRect area = window::pictureRect(shown.width, shown.height);
    const SourceArea& cell = expected.cursorCell;
    int sourceX = cell.x + cell.width / 2;
    int sourceY = cell.y + cell.height / 2;
    // Maps the centre of a dump pixel, (2 * sourceX + 1) / 2, into the window in whole numbers.
    // Multiplying before dividing leaves one rounding, at the end: sourceX 20 in a dump 640 wide,
    // shown 1600 wide from x = 160, gives 160 + 41 * 1600 / 1280 = 211.
    int x = area.x + (2 * sourceX + 1) * area.width / (2 * expected.picture.width);
    int y = area.y + (2 * sourceY + 1) * area.height / (2 * expected.picture.height);
    auto at = [](const RgbPicture& picture, int px, int py) {
        // Rows follow each other without padding, three bytes to a pixel: in a picture 640 wide,
        // pixel (20, 2) starts at 3 * 1300 = 3900. The point must lie inside the picture.
        std::size_t index = 3 * static_cast<std::size_t>(py * picture.width + px);
        return std::array<int, 3>{picture.rgb[index], picture.rgb[index + 1],
                                  picture.rgb[index + 2]};
    };
    return at(shown, x, y) != at(expected.picture, sourceX, sourceY);
}

}  // namespace

WindowProgramTest::WindowProgramTest(int displayWidth, int displayHeight)
    : displayWidth_(displayWidth), displayHeight_(displayHeight) {}

void WindowProgramTest::SetUp() {
    if (!toolExists("Xvfb") || !toolExists("xdotool")) {
        GTEST_SKIP() << "Xvfb and xdotool are needed (Debian packages xvfb and xdotool)";
    }
    // A failed ASSERT returns only from the function it stands in; this macro makes SetUp return
    // too, and gtest then leaves out the test's body.
    ASSERT_NO_FATAL_FAILURE(useDisplay(displayWidth_, displayHeight_));
}

void WindowProgramTest::useDisplay(int width, int height) {
    // A second call starts the new display before the old one is destroyed. `window_` still names
    // a window of the old display until `start()` finds another.
    display_ = std::make_unique<VirtualDisplay>(width, height);
    ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
    // The environment holds the display's name, so it must be rebuilt for a new display, and
    // before setxkbmap runs with it. This also resets the sound: a test that wants another driver
    // calls `useSound()` after `useDisplay()`.
    useSound("dummy");
    // A German layout has the umlauts on keys of their own, so xdotool types them directly
    // instead of remapping a spare key for each one.
    if (toolExists("setxkbmap")) {
        runTool({"setxkbmap", "-display", display_->name(), "de"}, environment_);
    }
}

void WindowProgramTest::useSound(const std::string& driver,
                                 const std::vector<std::string>& settings) {
    std::vector<std::string> all{"DISPLAY=" + display_->name(), "SDL_VIDEODRIVER=x11",
                                 "SDL_AUDIODRIVER=" + driver};
    all.insert(all.end(), settings.begin(), settings.end());
    // Replaces the whole environment; settings from an earlier call do not carry over. A program
    // already running keeps the one it was started with.
    environment_ = desktopEnvironment(all);
}

void WindowProgramTest::launch(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment) {
    std::vector<std::string> words{"--window"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // O_TRUNC empties the file, so `output()` tells only of the latest launch. Output and error
    // share one descriptor and so land in one file; this side's copy closes when `launch()`
    // returns.
    const Descriptor output(::open((folder_.path() / "output.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    program_ = std::make_unique<SpawnedProgram>(Launch{.arguments = words,
                                                       .environment = environment,
                                                       .streams = {-1, output.get(), output.get()},
                                                       .folder = folder_.path(),
                                                       .ownGroup = true});
}

void WindowProgramTest::start(const std::vector<std::string>& arguments) {
    launch(arguments, environment_);
    auto found = display_->findWindow("Big Deal", static_cast<int>(settleLimit().count()));
    // Returns before the empty optional is dereferenced below; `window_` then keeps its former
    // value.
    ASSERT_TRUE(found) << "no window \"Big Deal\" appeared";
    window_ = *found;
    ASSERT_TRUE(display_->focus(window_)) << "the window does not take the keyboard focus";
}

void WindowProgramTest::key(const std::string& name) const {
    runTool({"xdotool", "key", name}, environment_);
}

void WindowProgramTest::type(const Step& step) const {
    if (!step.typed.empty()) {
        runTool({"xdotool", "type", "--delay", "15", step.typed}, environment_);
    }
    if (step.enter) {
        key("Return");
    }
}

std::vector<ExpectedWait> WindowProgramTest::expectedWaits(const std::vector<Step>& steps,
                                                           bool untilEnd) const {
    // All steps become one run of keys in the code page: the first steps give "a", "J\x81rgen\r"
    // and "1\r", ten bytes in all.
    std::string script;
    for (const Step& step : steps) {
        script += utf8ToCp437(step.typed) + (step.enter ? "\r" : "");
    }
    TemporaryFolder dumps;
    std::vector<ExpectedWait> waits;
    for (const Dump& dump : playHeadless(script, kFixedTime, dumps.path())) {
        // At most one picture is kept per step, so the entry at an index belongs to the step at
        // that index. The end picture counts towards this limit: with `untilEnd` it is added only
        // if fewer waits than steps came before it.
        if (waits.size() == steps.size() || (dump.atEnd() && !untilEnd)) {
            break;
        }
        waits.push_back(expectedWaitOf(dump));
        if (dump.atEnd()) {
            break;
        }
    }
    return waits;
}

std::string WindowProgramTest::awaitPicture(const ExpectedWait& expected,
                                            milliseconds timeout) const {
    auto deadline = steady_clock::now() + timeout;
    RgbPicture compared;
    std::string difference;
    for (;;) {
        // A comparison may take seconds in a sanitized build on a busy machine. The verdict
        // comes from a look taken once the time is up, so the program always has all of it,
        // however long the comparisons before took; an unchanged picture is not compared again.
        bool last = steady_clock::now() >= deadline;
        RgbPicture shown = display_->capture(window_);
        // An empty `compared` forces the first comparison. The height needs no test: at equal
        // width, another height means pixel data of another length.
        if (compared.rgb.empty() || shown.width != compared.width || shown.rgb != compared.rgb) {
            difference = differenceFromScaled(expected.picture, shown, expected.cursorCell);
            // The cursor is looked for only once the rest matches. If it is still missing, the
            // loop goes on, and its appearing changes the pixels and so brings a new comparison.
            if (difference.empty() && expected.cursorDrawn && !cursorShown(expected, shown)) {
                difference = "no cursor in the line at its cell";
            }
            compared = std::move(shown);
        }
        if (difference.empty() || last) {
            return difference;
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
}

std::optional<std::pair<int, int>> WindowProgramTest::awaitSize(std::pair<int, int> wanted) const {
    auto deadline = steady_clock::now() + settleLimit();
    std::optional<std::pair<int, int>> size = display_->windowSize(window_);
    // Ends when the window is gone, has the wanted size, or the time is up; the caller tells these
    // apart by the size returned.
    while (size && size != wanted && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(20));
        size = display_->windowSize(window_);
    }
    return size;
}

bool WindowProgramTest::pressKeysUntilGone() const {
    const auto deadline = steady_clock::now() + settleLimit();
    bool gone = false;
    while (!gone && steady_clock::now() < deadline) {
        // The pause comes before the key, since a key pressed too early is dropped. A round takes
        // up to 300 ms here and 300 ms waiting for the window to go, besides the key itself.
        std::this_thread::sleep_for(milliseconds(300));
        key("x");
        gone = display_->awaitGone(window_, milliseconds(300));
    }
    return gone;
}

std::string WindowProgramTest::output() const {
    return readFile(folder_.path() / "output.txt");
}

}  // namespace bigdeal::support
