// A show continued from its record: every golden game left at any of its waits and continued
// with the rest of its keys shows exactly the screens of the game played through, and its
// record grows into the record of that game; a record cut inside a key continues from the key
// before.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/ProgramEnd.h"
#include "pc/Cp437.h"
#include "relay/ContinuingHost.h"
#include "relay/RecordBuffer.h"
#include "relay/RecordingHost.h"
#include "relay/ReplayBytes.h"
#include "relay/ReplayHost.h"
#include "show/Show.h"
#include "support/GoldenGames.h"
#include "support/ScreenText.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

using support::PresentedFrame;
using support::ScriptedHost;

/// Where the show was left: the length of its record at each wait for a key or a line, and the
/// bells and pauses until then.
struct Wait {
    std::size_t recordLength = 0;
    std::size_t soundsAndPauses = 0;
};
using Waits = std::vector<Wait>;

/// The end of the chain of hosts, as the headless host with dumps sees the show: every frame
/// at a wait and at the end, with its cell readings. It keeps them, or compares each with the
/// frames of another run as it comes, and notes the record's length at each wait.
class ShownScreens : public ScriptedHost {
  public:
    explicit ShownScreens(const std::string* record, const std::vector<PresentedFrame>* expected)
        : record_(record), expected_(expected) {}

    bool wantsEditFrames() const override { return false; }

    void present(const Frame& frame) override {
        if (record_ != nullptr && (frame.wait == WaitKind::Key || frame.wait == WaitKind::Line)) {
            waits.push_back({record_->size(), static_cast<std::size_t>(bells) + pauses.size()});
        }
        if (expected_ == nullptr) {
            ScriptedHost::present(frame);
        } else if (shown < expected_->size() && sameScreen((*expected_)[shown].frame, frame)) {
            ++shown;
        } else {
            differing.push_back(shown++);
        }
    }

    Waits waits;
    std::size_t shown = 0;
    std::vector<std::size_t> differing;

  private:
    static bool sameScreen(const Frame& a, const Frame& b) {
        auto cellsEqual = [](const CellReading& x, const CellReading& y) {
            return x.character == y.character && x.colour == y.colour;
        };
        return a.modeNumber == b.modeNumber && a.widthPixels == b.widthPixels &&
               a.heightPixels == b.heightPixels && a.palette == b.palette &&
               a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn && a.wait == b.wait &&
               a.awaitedKey == b.awaitedKey && std::ranges::equal(a.pixels, b.pixels) &&
               std::ranges::equal(a.cells, b.cells, cellsEqual);
    }

    const std::string* record_;
    const std::vector<PresentedFrame>* expected_;
};

void play(Host& host) {
    Console console{host};
    ShowState state;
    try {
        runShow(state, console);
    } catch (const ProgramEnd&) {
    }
}

/// A golden game played through, recorded as it goes.
struct PlayedThrough {
    std::string record;
    std::vector<PresentedFrame> frames;
    Waits waits;
    std::size_t soundsAndPauses = 0;
};

/// The host a golden game's keys come from: its key script at its time of day, or its replay.
std::unique_ptr<Host> gameKeys(const support::GoldenGame& game, std::unique_ptr<Host> shown) {
    if (game.isReplay()) {
        std::string reason;
        std::optional<ReplayBytes> replay =
            ReplayBytes::read(game.replayHeader + game.keys, reason);
        EXPECT_TRUE(replay) << reason;
        return std::make_unique<ReplayHost>(std::move(shown),
                                            std::make_unique<ReplayBytes>(std::move(*replay)));
    }
    return shown;
}

PlayedThrough playThrough(const support::GoldenGame& game) {
    PlayedThrough played;
    auto screens = std::make_unique<ShownScreens>(&played.record, nullptr);
    ShownScreens& seen = *screens;
    if (!game.isReplay()) {
        screens->type(support::scriptKeys(game.keys));
        const std::optional<TimeOfDay> time = parseTimeOfDay(game.time);
        EXPECT_TRUE(time) << game.time;
        screens->time = time.value_or(TimeOfDay{});
    }
    std::unique_ptr<Host> keys = gameKeys(game, std::move(screens));
    const ReplayHeader header = RecordingHost::headerFor(*keys);
    played.record = formatHeader(header);
    RecordingHost recorder(std::move(keys), std::make_unique<RecordBuffer>(played.record), header);
    play(recorder);
    played.frames = std::move(seen.frames);
    played.waits = std::move(seen.waits);
    played.soundsAndPauses = static_cast<std::size_t>(seen.bells) + seen.pauses.size();
    return played;
}

/// What a continued game showed, against the game played through.
struct Continued {
    std::string record;
    std::size_t shown = 0;
    std::vector<std::size_t> differing;  ///< the numbers of the frames that differ
    std::size_t soundsAndPauses = 0;
};

/// The game played through, left where the first `kept` bytes of its record end and continued
/// with the keys behind them.
Continued continueAt(const PlayedThrough& through, std::size_t kept) {
    std::string reason;
    Continued continued;
    continued.record = through.record.substr(0, kept);
    std::optional<ReplayBytes> start = ReplayBytes::read(continued.record, reason);
    const std::size_t headerLength = readHeaderOf(through.record).length;
    std::optional<ReplayBytes> rest = ReplayBytes::read(
        through.record.substr(0, headerLength) + through.record.substr(kept), reason);
    auto screens = std::make_unique<ShownScreens>(nullptr, &through.frames);
    ShownScreens* seen = screens.get();
    auto live = std::make_unique<ReplayHost>(std::move(screens),
                                             std::make_unique<ReplayBytes>(std::move(*rest)));
    auto recorder = std::make_unique<RecordingHost>(
        std::move(live), std::make_unique<RecordBuffer>(continued.record), start->header());
    ContinuingHost host(std::move(recorder), std::make_unique<ReplayBytes>(std::move(*start)));
    play(host);
    continued.shown = seen->shown;
    continued.differing = seen->differing;
    continued.soundsAndPauses = static_cast<std::size_t>(seen->bells) + seen->pauses.size();
    return continued;
}

class ContinuedGame : public ::testing::TestWithParam<support::GoldenGame> {};

TEST_P(ContinuedGame, LeftAtAnyWaitShowsTheScreensOfTheGamePlayedThrough) {
    const PlayedThrough through = playThrough(GetParam());
    ASSERT_FALSE(through.waits.empty());
    // The whole record too: a show that ended is continued to its end and no further.
    Waits left = through.waits;
    left.push_back({through.record.size(), through.soundsAndPauses});
    for (const Wait& wait : left) {
        SCOPED_TRACE("left after " + std::to_string(wait.recordLength) + " bytes of the record");
        const Continued continued = continueAt(through, wait.recordLength);
        // What rang and paused before the wait was played already, at once and in silence.
        EXPECT_EQ(continued.soundsAndPauses, through.soundsAndPauses - wait.soundsAndPauses);
        EXPECT_EQ(continued.shown, through.frames.size());
        EXPECT_TRUE(continued.differing.empty())
            << "first differing screen " << continued.differing.front();
        EXPECT_EQ(continued.record, through.record);
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, ContinuedGame, ::testing::ValuesIn(support::goldenGames()),
                         [](const ::testing::TestParamInfo<support::GoldenGame>& game) {
                             std::string name = game.param.name;
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

TEST(ContinuingHost, ALineLeftHalfTypedShowsItsCursorOnceTheRecordEndsAndNotBefore) {
    std::string reason;
    std::optional<ReplayBytes> record =
        ReplayBytes::read(formatHeader({TimeOfDay{20, 15, 0, 0}, true}) + "Han", reason);
    ASSERT_TRUE(record) << reason;
    auto live = std::make_unique<ScriptedHost>(std::vector<std::string>{"s", "\r"});
    live->keysWaiting = false;
    const ScriptedHost& player = *live;
    ContinuingHost host(std::move(live), std::make_unique<ReplayBytes>(std::move(*record)));
    Console console{host};
    console.selectMode(9);
    EXPECT_EQ(console.inputText(cp437("Ihr Name")), "Hans");
    std::vector<std::string> edited;
    for (const PresentedFrame& shown : player.frames) {
        if (shown.frame.wait == WaitKind::Edit) {
            EXPECT_NE(shown.frame.editCursor.row, 0);
            edited.push_back(support::screenLines(shown.frame).front());
        }
    }
    ASSERT_EQ(edited.size(), 2u) << "one picture where the record ends, one for the key typed";
    EXPECT_TRUE(edited[0].starts_with("Ihr Name? Han ")) << edited[0];
    EXPECT_TRUE(edited[1].starts_with("Ihr Name? Hans ")) << edited[1];
}

}  // namespace
}  // namespace bigdeal
