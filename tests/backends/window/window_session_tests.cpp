// The whole program in a window on a virtual X display: what the window shows at each wait is
// the headless dump of the same keys, scaled, in full screen too and whatever the window is
// resized to; the window keeps within its size limits; a break and the end of a watched replay
// end it at the next key with status 0 (closing the window and the signals at each wait are the
// fault matrix's); a key-wait leaves the processor idle; a bell without a sound card is silent;
// a game recorded in the window replays headless to the screens that were seen, and a replay
// watched in the window goes on by itself under a note, waits at its end, and ends at once
// when asked to, even while it waits for a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "WindowProgram.h"
#include "files/Descriptor.h"
#include "support/HeadlessDumps.h"
#include "support/ProcessState.h"
#include "support/RecordedKeys.h"
#include "support/RunProgram.h"
#include "support/SpawnedProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

/// The program in a window on a display of 1920 × 1200 without a window manager.
class WindowSession : public WindowProgramTest {
  protected:
    /// What the window shows once the record holds `keys` keys and the picture has settled:
    /// the screen of the wait that the program went on to.
    RgbPicture seenOnceRecorded(const std::filesystem::path& record, std::size_t keys) {
        auto deadline = steady_clock::now() + settleLimit();
        while (keysRecorded(record) < keys && steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(20));
        }
        RgbPicture last = display_->capture(window_);
        for (;;) {
            std::this_thread::sleep_for(milliseconds(250));
            RgbPicture shown = display_->capture(window_);
            bool blank = std::ranges::all_of(shown.rgb, [](std::uint8_t c) { return c == 0; });
            if ((shown.rgb == last.rgb && !blank) || steady_clock::now() >= deadline) {
                return shown;
            }
            last = std::move(shown);
        }
    }
};

TEST_F(WindowSession, ShowsAtEachWaitTheHeadlessPictureScaledToFourByThree) {
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_GE(expected.size(), 2u) << "the headless run did not reach the name prompt";
    start();
    auto size = display_->windowSize(window_);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (std::pair{1280, 960}))
        << "twice 640 × 480, within an eighth of the largest 4:3 size on 1920 × 1200";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        type(firstSteps[i]);
        EXPECT_EQ(awaitPicture(expected[i], settleLimit()), "") << "at wait " << i + 1;
    }
}

TEST_F(WindowSession, KeepsFourByThreeWithBlackBarsWhenResized) {
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_FALSE(expected.empty());
    start();
    display_->resize(window_, 1000, 500);
    EXPECT_EQ(awaitPicture(expected[0], settleLimit()), "") << "pillarboxed";
    display_->resize(window_, 700, 900);
    EXPECT_EQ(awaitPicture(expected[0], settleLimit()), "") << "letterboxed";
}

TEST_F(WindowSession, PrintScreenSavesTheAspectCorrectPicture) {
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_FALSE(expected.empty());
    start();
    ASSERT_EQ(awaitPicture(expected[0], settleLimit()), "");
    runTool({"xdotool", "key", "Print"}, environment_);
    runTool({"xdotool", "key", "ctrl+F5"}, environment_);
    auto deadline = steady_clock::now() + settleLimit();
    while (!std::filesystem::exists(folder_.path() / "bigdeal-0002.png") &&
           steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(20));
    }
    for (const char* name : {"bigdeal-0001.png", "bigdeal-0002.png"}) {
        RgbPicture shot = readPng(folder_.path() / name);
        EXPECT_EQ(shot.width * 3, shot.height * 4) << name << " is 4:3";
        EXPECT_EQ(differenceFromScaled(expected[0].picture, shot), "") << name;
    }
    // The keys that save pictures never reach the show: it still waits for its "a".
    EXPECT_FALSE(program_->exitWithin(milliseconds(0)));
}

TEST_F(WindowSession, TypedUmlautsStandInTheLineAsTheirCodePageGlyphs) {
    const std::vector<Step> steps{{"", false}, {"a", false}, {"Jürgen ÄÖÜäöß", false}};
    std::vector<ExpectedWait> expected = expectedWaits(steps, true);
    ASSERT_EQ(expected.size(), 3u);
    start();
    type(steps[1]);
    ASSERT_EQ(awaitPicture(expected[1], settleLimit()), "");
    type(steps[2]);
    EXPECT_EQ(awaitPicture(expected[2], settleLimit()), "");
}

TEST_F(WindowSession, TheFullscreenKeysNeverReachTheShow) {
    const std::vector<Step> steps{{"", false}, {"a", false}, {"Jochen", true}};
    std::vector<ExpectedWait> expected = expectedWaits(steps);
    ASSERT_EQ(expected.size(), 3u);
    start();
    type(steps[1]);
    ASSERT_EQ(awaitPicture(expected[1], settleLimit()), "");
    type({"Jo", false});
    // Alt+Enter as Enter would end the line after "Jo"; each key is pressed twice, so that
    // the window ends as it began.
    for (const char* key : {"alt+Return", "alt+Return", "F11", "F11"}) {
        runTool({"xdotool", "key", key}, environment_);
    }
    type({"chen", true});
    EXPECT_EQ(awaitPicture(expected[2], settleLimit()), "");
    EXPECT_EQ(display_->windowSize(window_), (std::pair{1280, 960}));
}

TEST_F(WindowSession, ABreakInTheLineEndsTheProgramAtTheNextKey) {
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_GE(expected.size(), 2u);
    start();
    type(firstSteps[1]);
    ASSERT_EQ(awaitPicture(expected[1], settleLimit()), "");
    runTool({"xdotool", "key", "ctrl+c"}, environment_);
    EXPECT_TRUE(pressKeysUntilGone()) << "no key ended the program";
    EXPECT_EQ(program_->exitWithin(endLimit()), 0);
}

/// The keys of a step: one for each character typed, and Enter.
std::size_t keyCount(const Step& step) {
    return characterCount(step.typed) + (step.enter ? 1u : 0u);
}

TEST_F(WindowSession, AGameRecordedInTheWindowReplaysHeadlessToTheScreensThatWereSeen) {
    const std::filesystem::path record = folder_.path() / "game.replay";
    start({"--time", kFixedTime, "--record", record.string()});
    std::vector<RgbPicture> seen;
    std::size_t keys = 0;
    for (const Step& step : firstSteps) {
        type(step);
        keys += keyCount(step);
        seen.push_back(seenOnceRecorded(record, keys));
    }
    // A break in the second box question, and the key it asks for.
    runTool({"xdotool", "key", "ctrl+c"}, environment_);
    seen.push_back(seenOnceRecorded(record, keys + 1));
    ASSERT_TRUE(pressKeysUntilGone()) << "no key ended the program";
    EXPECT_EQ(program_->exitWithin(endLimit()), 0);

    TemporaryFolder folder;
    auto replayed = runBigdeal(
        {"--headless", "--replay", record.string(), "--dump", folder.path().string()}, "");
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.standardError;
    // The screens seen, then only the end, on the screen after the break.
    const std::vector<Dump> dumps = readDumps(folder.path());
    ASSERT_EQ(dumps.size(), seen.size() + 1) << "a screen for every wait, then the end";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const ExpectedWait dumped = expectedWaitOf(dumps[i]);
        EXPECT_EQ(differenceFromScaled(dumped.picture, seen[i], dumped.cursorCell), "")
            << "screen " << i + 1 << ", " << dumps[i].header;
    }
    EXPECT_TRUE(dumps.back().header.starts_with("mode=9 wait=end")) << dumps.back().header;
}

/// The cells at the right end of the bottom text row that a note of `length` characters and a
/// blank on either side covers.
SourceArea noteArea(const RgbPicture& picture, int length) {
    int cellHeight = picture.height / 25;
    int width = 8 * (length + 2);
    return {picture.width - width, 24 * cellHeight, width, cellHeight};
}

TEST_F(WindowSession, AReplayGoesOnByItselfUnderANoteAndWaitsAtItsEnd) {
    const std::filesystem::path record = folder_.path() / "game.replay";
    ASSERT_EQ(runBigdeal({"--headless", "--time", kFixedTime, "--record", record.string()}, "aJo")
                  .exitStatus,
              0);
    TemporaryFolder folder;
    runBigdeal({"--headless", "--replay", record.string(), "--dump", folder.path().string()}, "");
    const std::vector<Dump> dumps = readDumps(folder.path());
    ASSERT_EQ(dumps.size(), 3u);
    ASSERT_TRUE(dumps[2].header.starts_with("mode=9 wait=end")) << dumps[2].header;
    ExpectedWait end = expectedWaitOf(dumps[2]);

    start({"--replay", record.string()});
    // Without a key the replay goes on to its end, the screen that the headless replay ends on
    // but for the note over the end of the bottom row, which says that the replay is over (the
    // screens before it, each shown for a moment, carry a shorter one)...
    const SourceArea endNote = noteArea(end.picture, 36);
    EXPECT_EQ(awaitPicture({end.picture, endNote}, settleLimit()), "");
    EXPECT_NE(
        differenceFromScaled(end.picture, display_->capture(window_), noteArea(end.picture, 12)),
        "");
    // ...and stays until a key is pressed.
    EXPECT_FALSE(program_->exitWithin(milliseconds(1000)));
    runTool({"xdotool", "key", "x"}, environment_);
    EXPECT_TRUE(display_->awaitGone(window_, endLimit())) << "the window is still there";
    EXPECT_EQ(program_->exitWithin(endLimit()), 0);
}

/// A way to end a watched replay: Ctrl+C pressed in the window, or a signal.
struct ReplayStop {
    const char* name;
    int signal;  ///< 0: Ctrl+C pressed
};

void PrintTo(const ReplayStop& stop, std::ostream* os) {
    *os << stop.name;
}

/// The program watching a replay read from a pipe whose writer sent a game's first keys and
/// then goes quiet.
class QuietReplayTest : public WindowSession {
  protected:
    void startQuietReplay() {
        const std::filesystem::path record = folder_.path() / "game.replay";
        ASSERT_EQ(
            runBigdeal({"--headless", "--time", kFixedTime, "--record", record.string()}, "aJo")
                .exitStatus,
            0);
        const std::filesystem::path pipe = folder_.path() / "replay.fifo";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // Open for writing until the test closes it, so that the replay does not end before.
        writer_ = Descriptor(::open(pipe.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_TRUE(writer_);
        // The name typed, then the mark of a poll that found no key (ReplayFormat.h, whose names
        // Xlib's macros spoil here), so that the name is shown before the replay waits for more.
        const std::string bytes = readFile(record) + std::string("\0\xff", 2);
        ASSERT_EQ(::write(writer_.get(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
        ASSERT_NO_FATAL_FAILURE(start({"--replay", pipe.string()}));
        ASSERT_TRUE(awaitInputWait(program_->pid(), settleLimit()))
            << "the program never waits for the pipe and the window's events at once";
    }

    Descriptor writer_;
};

class QuietReplay : public QuietReplayTest, public ::testing::WithParamInterface<ReplayStop> {};

/// Each way to end a replay that waits for its pipe ends it at once: Ctrl+C and SIGINT as the
/// player's ways out, a signal to end by that signal.
TEST_P(QuietReplay, EndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(startQuietReplay());
    const int signal = GetParam().signal;
    if (signal == 0) {
        key("ctrl+c");
    } else {
        ASSERT_TRUE(program_->sendSignal(signal));
    }
    EXPECT_TRUE(display_->awaitGone(window_, endLimit())) << "the window is still there";
    const std::optional<int> status = program_->exitWithin(endLimit());
    ASSERT_TRUE(status) << "the program goes on";
    if (signal == SIGTERM || signal == SIGHUP) {
        EXPECT_EQ(program_->endingSignal(), signal);
    } else {
        EXPECT_EQ(*status, 0) << output();
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, QuietReplay,
                         ::testing::Values(ReplayStop{"CtrlC", 0}, ReplayStop{"Interrupt", SIGINT},
                                           ReplayStop{"Terminate", SIGTERM},
                                           ReplayStop{"HangUp", SIGHUP}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

/// The writer's end wakes the wait by itself: the replay comes to its end, the screen that the
/// headless replay ends on under the note of the end, and ends at a key.
TEST_F(QuietReplayTest, GoesOnWhenItsWriterDoes) {
    ASSERT_NO_FATAL_FAILURE(startQuietReplay());
    TemporaryFolder folder;
    runBigdeal({"--headless", "--replay", (folder_.path() / "game.replay").string(), "--dump",
                folder.path().string()},
               "");
    const std::vector<Dump> dumps = readDumps(folder.path());
    ASSERT_FALSE(dumps.empty());
    const ExpectedWait end = expectedWaitOf(dumps.back());
    ASSERT_TRUE(writer_.close());
    EXPECT_EQ(awaitPicture({end.picture, noteArea(end.picture, 36)}, settleLimit()), "");
    runTool({"xdotool", "key", "x"}, environment_);
    EXPECT_TRUE(display_->awaitGone(window_, endLimit())) << "the window is still there";
    EXPECT_EQ(program_->exitWithin(endLimit()), 0) << output();
}

TEST_F(WindowSession, AKeyWaitLeavesTheProcessorIdle) {
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_FALSE(expected.empty());
    start();
    ASSERT_EQ(awaitPicture(expected[0], settleLimit()), "");
    long before = cpuTicks(program_->pid());
    auto began = steady_clock::now();
    std::this_thread::sleep_for(milliseconds(3000));
    long used = cpuTicks(program_->pid()) - before;
    double seconds = std::chrono::duration<double>(steady_clock::now() - began).count();
    double share =
        static_cast<double>(used) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
    EXPECT_LT(share, 0.01) << used << " ticks in " << seconds << " s";
}

/// Pressed without a window manager, which would make the window full screen on request.
class FullscreenKeys : public WindowSession, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullscreenKeys, CoverTheDisplayWithThePictureAndThenGiveTheWindowBack) {
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_FALSE(expected.empty());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(awaitPicture(expected[0], settleLimit()), "");
    auto place = display_->windowPosition(window_);
    runTool({"xdotool", "key", GetParam()}, environment_);
    EXPECT_EQ(awaitSize({1920, 1200}), (std::pair{1920, 1200}));
    EXPECT_EQ(display_->windowPosition(window_), (std::pair{0, 0}));
    EXPECT_EQ(awaitPicture(expected[0], settleLimit()), "") << "full screen";
    runTool({"xdotool", "key", GetParam()}, environment_);
    EXPECT_EQ(awaitSize({1280, 960}), (std::pair{1280, 960}));
    EXPECT_EQ(display_->windowPosition(window_), place);
    EXPECT_EQ(awaitPicture(expected[0], settleLimit()), "") << "in the window again";
}

INSTANTIATE_TEST_SUITE_P(WithoutAWindowManager, FullscreenKeys,
                         ::testing::Values("F11", "alt+Return"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param) == "F11" ? "F11" : "AltReturn";
                         });

struct ResizeCase {
    const char* name;
    std::pair<int, int> requested;
    std::pair<int, int> kept;
    const char* renderer;  ///< nullptr: SDL's choice
};

/// Resizes as a window manager that ignores the window's limits would make them, or another
/// program: on a display of 1920 × 1200 without a window manager.
class Resizes : public WindowSession, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(Resizes, LeaveTheWindowBetween320By240AndTheDisplaysSize) {
    const ResizeCase& c = GetParam();
    if (c.renderer != nullptr) {
        useSound("dummy", {std::string("SDL_RENDER_DRIVER=") + c.renderer});
    }
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_FALSE(expected.empty());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(awaitPicture(expected[0], settleLimit()), "");
    // At the display's corner, so that the window kept stands on the screen whole, as a
    // picture of it can only be taken then.
    display_->move(window_, 0, 0);
    display_->resize(window_, c.requested.first, c.requested.second);
    EXPECT_EQ(awaitSize(c.kept), c.kept);
    EXPECT_FALSE(program_->exitWithin(milliseconds(0))) << "the program ended";
    EXPECT_EQ(awaitPicture(expected[0], settleLimit()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Resizes,
    ::testing::Values(
        ResizeCase{"ShrunkBelowTheMinimum", {200, 100}, {320, 240}, nullptr},
        ResizeCase{"NarrowerThanTheMinimum", {100, 900}, {320, 900}, nullptr},
        ResizeCase{"LargerThanTheDisplay", {32767, 32767}, {1920, 1200}, nullptr},
        ResizeCase{"WiderThanTheDisplay", {5000, 600}, {1920, 600}, nullptr},
        ResizeCase{"LargerThanTheDisplayInSoftware", {32767, 32767}, {1920, 1200}, "software"}),
    [](const ::testing::TestParamInfo<ResizeCase>& param) { return param.param.name; });

TEST_F(WindowSession, PrintScreenInABigWindowSavesAtMostFourTimesTheModesPicture) {
    // The window opens at three times 640 × 480 here, nine tenths of the display; the
    // heading's mode is 320 pixels wide.
    ASSERT_NO_FATAL_FAILURE(useDisplay(2134, 1600));
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_FALSE(expected.empty());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(display_->windowSize(window_), (std::pair{1920, 1440}));
    ASSERT_EQ(awaitPicture(expected[0], settleLimit()), "");
    runTool({"xdotool", "key", "Print"}, environment_);
    // The name is claimed with an empty file, which the finished picture then replaces.
    std::filesystem::path name = folder_.path() / "bigdeal-0001.png";
    auto deadline = steady_clock::now() + settleLimit();
    std::error_code ignored;
    while (!(std::filesystem::exists(name, ignored) && std::filesystem::file_size(name) > 0) &&
           steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(20));
    }
    RgbPicture shot = readPng(name);
    EXPECT_EQ(shot.width, 4 * expected[0].picture.width);
    EXPECT_EQ(shot.width * 3, shot.height * 4);
    EXPECT_EQ(differenceFromScaled(expected[0].picture, shot), "");
}

struct SoundCase {
    const char* name;
    bool noDevicesConfigured;  ///< ALSA reads a configuration without a single device
};

/// The bell through ALSA where no sound card answers: this machine's own configuration when
/// it has no card, and one that names no device on any machine.
class WindowBellWithoutASoundCard : public WindowSession,
                                    public ::testing::WithParamInterface<SoundCase> {};

TEST_P(WindowBellWithoutASoundCard, IsSilentAndLeavesStandardErrorEmpty) {
    std::vector<std::string> settings;
    if (GetParam().noDevicesConfigured) {
        std::filesystem::path configuration = folder_.path() / "no-devices.conf";
        writeFile(configuration, "# no devices\n");
        settings.push_back("ALSA_CONFIG_PATH=" + configuration.string());
    }
    useSound("alsa", settings);
    std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_GE(expected.size(), 3u) << "the headless run did not reach the first box";
    ASSERT_NO_FATAL_FAILURE(start());
    type(firstSteps[1]);
    ASSERT_EQ(awaitPicture(expected[1], settleLimit()), "");
    // Ctrl+G is the bell character, which the name line refuses with the bell; the keys after
    // it show when it has been dealt with.
    runTool({"xdotool", "key", "ctrl+g"}, environment_);
    type(firstSteps[2]);
    ASSERT_EQ(awaitPicture(expected[2], settleLimit()), "");
    EXPECT_EQ(readFile(folder_.path() / "output.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Alsa, WindowBellWithoutASoundCard,
                         ::testing::Values(SoundCase{"ThisMachinesConfiguration", false},
                                           SoundCase{"NoDevicesConfigured", true}),
                         [](const ::testing::TestParamInfo<SoundCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace bigdeal::support
