// The film of a replay, read back through giflib: every golden game's film shows, frame by
// frame, each screen that a person watching the replay sees, for as long as the pace shows
// it, and the screens that wait for a key or a line are those of the game's recorded dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/ProgramEnd.h"
#include "relay/FilmHost.h"
#include "relay/FixedClockHost.h"
#include "relay/RecordBuffer.h"
#include "relay/RecordingHost.h"
#include "relay/ReplayBytes.h"
#include "relay/ReplayHost.h"
#include "show/Show.h"
#include "support/GifFrames.h"
#include "support/GoldenGames.h"
#include "support/HeadlessDumps.h"
#include "support/PngFiles.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

using support::PresentedFrame;
using support::ScriptedHost;

constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 350;

void play(Host& host) {
    Console console{host};
    ShowState state;
    try {
        runShow(state, console);
    } catch (const ProgramEnd&) {
    }
}

/// The game's replay: its own, or its key script recorded at its time of day.
std::string replayOf(const support::GoldenGame& game) {
    if (game.isReplay()) {
        return game.replayHeader + game.keys;
    }
    auto scripted = std::make_unique<ScriptedHost>(support::scriptKeys(game.keys));
    auto host = std::make_unique<FixedClockHost>(std::move(scripted), *parseTimeOfDay(game.time));
    std::string record;
    const ReplayHeader header = RecordingHost::headerFor(*host);
    record = formatHeader(header);
    RecordingHost recording(std::move(host), std::make_unique<RecordBuffer>(record), header);
    play(recording);
    return record;
}

struct FilmKept : FilmSink {
    explicit FilmKept(std::string& gif) : gif_(gif) {}
    void keep(std::string_view gif) override { gif_ = gif; }
    std::string& gif_;
};

/// Every screen shown to the film's host, and whether time passed on it: a key taken by a
/// wait, or the end.
class ScreensSeen : public ForwardingHost {
  public:
    using ForwardingHost::ForwardingHost;

    void present(const Frame& frame) override {
        PresentedFrame& copy = frames.emplace_back();
        copy.frame = frame;
        copy.pixels.assign(frame.pixels.begin(), frame.pixels.end());
        seen.push_back(frame.wait == WaitKind::End);
        paused.push_back(false);
        ForwardingHost::present(frame);
    }
    void pause(std::chrono::milliseconds duration) override {
        if (!paused.empty()) {
            paused.back() = true;
        }
        ForwardingHost::pause(duration);
    }
    KeyInput waitKey() override {
        KeyInput key = ForwardingHost::waitKey();
        if (key.kind == KeyInput::Kind::Key && !seen.empty()) {
            seen.back() = true;
        }
        return key;
    }

    std::vector<PresentedFrame> frames;
    std::vector<bool> seen;
    std::vector<bool> paused;  ///< the console let time pass on it too
};

struct Filmed {
    std::string gif;
    std::vector<PresentedFrame> frames;
    std::vector<bool> seen;
    std::vector<bool> paused;
};

Filmed film(const std::string& replay, Pace pace) {
    std::string reason;
    std::optional<ReplayBytes> bytes = ReplayBytes::read(replay, reason);
    EXPECT_TRUE(bytes) << reason;
    Filmed filmed;
    auto replayHost = std::make_unique<ReplayHost>(
        std::make_unique<ScriptedHost>(), std::make_unique<ReplayBytes>(std::move(*bytes)));
    auto filmHost = std::make_unique<FilmHost>(std::move(replayHost), pace,
                                               std::make_unique<FilmKept>(filmed.gif));
    ScreensSeen screens(std::move(filmHost));
    play(screens);
    filmed.frames = std::move(screens.frames);
    filmed.seen = std::move(screens.seen);
    filmed.paused = std::move(screens.paused);
    return filmed;
}

std::vector<std::uint8_t> canvasOf(const Frame& frame, const std::vector<std::uint8_t>& pixels) {
    std::array<std::uint8_t, 48> palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        palette[3 * i] = frame.palette[i].red;
        palette[3 * i + 1] = frame.palette[i].green;
        palette[3 * i + 2] = frame.palette[i].blue;
    }
    return support::canvasOf(kCanvasWidth, kCanvasHeight, frame.widthPixels, frame.heightPixels,
                             pixels, palette.data());
}

class GoldenFilm : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenFilm, ShowsEveryScreenSeenAndTheWaitsAreTheRecordedDumps) {
    const support::GoldenGame game = support::goldenGame(GetParam());
    const Filmed filmed = film(replayOf(game), Pace::Normal);
    const support::GifFrames read = support::decodeGif(filmed.gif);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.width, kCanvasWidth);
    EXPECT_EQ(read.height, kCanvasHeight);
    EXPECT_FALSE(read.hasApplicationExtension) << "a film that loops";

    // The screens waiting for a key or a line, and the last, are the game's dumps.
    const std::vector<std::filesystem::path> dumps = support::dumpFiles(game.expected(), ".png");
    std::size_t dump = 0;
    for (const PresentedFrame& shown : filmed.frames) {
        if (shown.frame.wait == WaitKind::Edit) {
            continue;
        }
        ASSERT_LT(dump, dumps.size());
        const support::IndexedImage expected = support::readIndexedPng(dumps[dump]);
        EXPECT_EQ(shown.pixels, expected.colours) << dumps[dump];
        ++dump;
    }
    EXPECT_EQ(dump, dumps.size());

    // The film: each screen that time passed on, one like the one before it in the same frame.
    std::size_t frame = 0;
    std::vector<std::uint8_t> previous;
    for (std::size_t i = 0; i < filmed.frames.size(); ++i) {
        if (!filmed.seen[i]) {
            continue;
        }
        std::vector<std::uint8_t> screen =
            canvasOf(filmed.frames[i].frame, filmed.frames[i].pixels);
        if (screen == previous) {
            continue;
        }
        ASSERT_LT(frame, read.frames.size());
        EXPECT_EQ(read.frames[frame].canvasRgb, screen) << "frame " << frame << ", screen " << i;
        // At the usual pace a screen is seen for 1.5 s or 0.15 s a key, and for the time that
        // the console lets pass.
        if (!filmed.paused[i]) {
            EXPECT_EQ(read.frames[frame].delayCentiseconds % 15, 0) << "frame " << frame;
        }
        previous = std::move(screen);
        ++frame;
    }
    EXPECT_EQ(frame, read.frames.size());
}

INSTANTIATE_TEST_SUITE_P(Games, GoldenFilm,
                         ::testing::Values("cash-refused-J", "break-in-line-input",
                                           "recorded-in-a-window"),
                         [](const auto& game) {
                             std::string name = game.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

/// Delays as a pace makes them from the usual ones.
TEST(Film, EachPaceShowsTheSameFramesForItsShareOfTheTime) {
    const std::string replay = replayOf(support::goldenGame("cash-refused-J"));
    const support::GifFrames usual = support::decodeGif(film(replay, Pace::Normal).gif);
    ASSERT_EQ(usual.error, "");
    struct Case {
        Pace pace;
        int times;  ///< how much longer the frames show, in quarters
    };
    for (const Case c : {Case{Pace::Half, 8}, Case{Pace::Double, 2}, Case{Pace::Quadruple, 1}}) {
        const support::GifFrames paced = support::decodeGif(film(replay, c.pace).gif);
        ASSERT_EQ(paced.error, "");
        ASSERT_EQ(paced.frames.size(), usual.frames.size()) << c.times;
        int usualTotal = 0;
        int pacedTotal = 0;
        for (std::size_t i = 0; i < usual.frames.size(); ++i) {
            EXPECT_EQ(paced.frames[i].canvasRgb, usual.frames[i].canvasRgb);
            // Rounded to hundredths where they fall: each within one of its share.
            EXPECT_NEAR(paced.frames[i].delayCentiseconds * 4,
                        usual.frames[i].delayCentiseconds * c.times, 4)
                << "frame " << i << " at " << c.times << " quarters";
            usualTotal += usual.frames[i].delayCentiseconds;
            pacedTotal += paced.frames[i].delayCentiseconds;
        }
        EXPECT_NEAR(pacedTotal * 4, usualTotal * c.times, 4) << c.times;
    }
}

}  // namespace
}  // namespace bigdeal
