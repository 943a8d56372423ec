// A game recorded on one host and replayed on another through the console: the same lines in
// the same groups (and so the same 255-byte refusals), the same screens, the same bells, the
// break that asks for a key where a person played, and the note for a person watching.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "console/CellReader.h"
#include "console/Console.h"
#include "console/Font.h"
#include "console/ProgramEnd.h"
#include "relay/RecordFile.h"
#include "relay/RecordingHost.h"
#include "relay/ReplayFile.h"
#include "relay/ReplayHost.h"
#include "support/Keys.h"
#include "support/ScreenText.h"
#include "support/ScriptedHost.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

using support::PresentedFrame;
using support::screenLines;
using support::ScriptedHost;
using support::TemporaryFolder;

using Group = std::vector<std::string>;

/// Keys that arrive in groups, as a person types: a poll finds the rest of the group that is
/// being taken, and no key behind its last one until the console waits again.
class GroupedKeysHost : public ScriptedHost {
  public:
    GroupedKeysHost(std::vector<Group> groups, bool interactive)
        : ScriptedHost({}, interactive), groups_(groups.begin(), groups.end()) {}

    KeyInput pollKey() override {
        if (groups_.empty()) {
            return {KeyInput::Kind::End, {}};
        }
        if (groups_.front().empty()) {
            return {KeyInput::Kind::None, {}};
        }
        return take();
    }

    KeyInput waitKey() override {
        while (!groups_.empty() && groups_.front().empty()) {
            groups_.pop_front();
        }
        return groups_.empty() ? KeyInput{KeyInput::Kind::End, {}} : take();
    }

    void discardTypedAhead() override {
        if (!groups_.empty()) {
            groups_.front().clear();
        }
    }

  private:
    KeyInput take() {
        KeyInput key{KeyInput::Kind::Key, groups_.front().front()};
        groups_.front().erase(groups_.front().begin());
        return key;
    }

    std::deque<Group> groups_;
};

/// One key to a group: typed slowly.
std::vector<Group> oneByOne(const std::string& text) {
    std::vector<Group> groups;
    for (const char c : text) {
        groups.push_back({std::string(1, c)});
    }
    return groups;
}

/// The keys of a text in one group: typed fast.
Group together(const std::string& text) {
    return support::typed(text);
}

std::vector<Group> operator+(std::vector<Group> first, const std::vector<Group>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// The text rows of every frame a host was shown.
std::vector<std::vector<std::string>> screens(const ScriptedHost& host) {
    std::vector<std::vector<std::string>> result;
    for (const PresentedFrame& frame : host.frames) {
        result.push_back(screenLines(frame.frame));
    }
    return result;
}

/// The name typed at the prompt, until Enter or the end of the keys.
Text typeName(Console& console) {
    console.selectMode(9);
    try {
        return console.inputText(cp437("Ihr Name"));
    } catch (const ProgramEnd&) {
        return "(ended)";
    }
}

class RecordAndReplay : public ::testing::Test {
  protected:
    /// Plays `groups` on a host that records into the replay file; the name typed.
    Text record(std::vector<Group> groups, bool interactive) {
        auto player = std::make_unique<GroupedKeysHost>(std::move(groups), interactive);
        player->time = {20, 15, 0, 0};
        played = player.get();
        const ReplayHeader header = RecordingHost::headerFor(*player);
        std::string error;
        auto file = RecordFile::create(path, formatHeader(header), error);
        EXPECT_TRUE(file) << error;
        recorder = std::make_unique<RecordingHost>(
            std::move(player), std::make_unique<RecordFile>(std::move(*file)), header);
        Console console{*recorder};
        return typeName(console);
    }

    /// Replays the file at full speed on a host that has no keys of its own.
    Text replay() {
        std::string error;
        auto file = ReplayFile::open(path, error);
        EXPECT_TRUE(file) << error;
        auto shown = std::make_unique<ScriptedHost>();
        replayed = shown.get();
        replayer = std::make_unique<ReplayHost>(std::move(shown),
                                                std::make_unique<ReplayFile>(std::move(*file)));
        Console console{*replayer};
        return typeName(console);
    }

    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "game.replay";
    std::unique_ptr<RecordingHost> recorder;
    std::unique_ptr<ReplayHost> replayer;
    GroupedKeysHost* played = nullptr;
    ScriptedHost* replayed = nullptr;
};

TEST_F(RecordAndReplay, TypedAheadGroupsReplayAsTheConsoleTookThem) {
    // 250 characters typed one by one, then ten at once: the group of ten would make the line
    // longer than 255 bytes and is refused whole, with one beep.
    const std::string slow(250, 'x');
    const std::vector<Group> groups =
        oneByOne(slow) + std::vector<Group>{together("0123456789")} + std::vector<Group>{{"\r"}};
    const Text recorded = record(groups, false);
    EXPECT_EQ(recorded, slow);
    EXPECT_EQ(played->bells, 1);

    EXPECT_EQ(replay(), recorded);
    EXPECT_EQ(replayed->bells, played->bells);
    EXPECT_EQ(screens(*replayed), screens(*played));
    EXPECT_EQ(formatTimeOfDay(replayer->clock()), "20:15:00.00");

    // The same keys all waiting at once form other groups and another line: the marks of the
    // empty queue are what keeps the line.
    ScriptedHost script(together(slow + "0123456789\r"));
    Console console{script};
    EXPECT_NE(typeName(console), recorded);
}

TEST_F(RecordAndReplay, TheClockReadsWhatTheRecordSays) {
    record({{"\r"}}, false);
    EXPECT_EQ(formatTimeOfDay(recorder->clock()), "20:15:00.00");
    const std::string bytes = support::readFile(path);
    EXPECT_EQ(bytes.substr(0, bytes.find("keys\n")),
              "bigdeal replay 1\ntime 20:15:00.00\ninteractive no\n");
}

TEST_F(RecordAndReplay, ABreakWhereAPersonPlayedAsksForAKeyInTheReplayToo) {
    const Text recorded = record({together("Jo"), {"\x03"}, {"x"}}, true);
    EXPECT_EQ(recorded, "(ended)");
    // The replay runs where nobody plays, yet shows what the person saw.
    EXPECT_EQ(replay(), "(ended)");
    const auto shown = screens(*replayed);
    EXPECT_EQ(shown, screens(*played));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(
        shown[shown.size() - 2][1].starts_with("Beliebige Taste zum Fortsetzen dr\u00fccken"));
}

TEST_F(RecordAndReplay, KeysThatEndEarlyEndTheReplayThere) {
    const std::string bytes = [this] {
        record(oneByOne("Hans") + std::vector<Group>{{"\r"}}, false);
        return support::readFile(path);
    }();
    // Cut behind "Ha" and its marks.
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.find('n', bytes.find("keys\n")));
    EXPECT_EQ(replay(), "(ended)");
    EXPECT_EQ(screenLines(replayed->frames.back().frame)[0].substr(0, 12), "Ihr Name? Ha");
}

/// A replay watched on a host whose person presses `viewerKeys`.
struct Watched {
    ScriptedHost* viewer = nullptr;
    std::unique_ptr<ReplayHost> host;
};

class WatchedReplay : public RecordAndReplay {
  protected:
    Watched watch(std::vector<std::string> viewerKeys) {
        std::string error;
        auto file = ReplayFile::open(path, error);
        EXPECT_TRUE(file) << error;
        auto viewer = std::make_unique<ScriptedHost>(std::move(viewerKeys), true);
        Watched watched{viewer.get(), nullptr};
        watched.host = std::make_unique<ReplayHost>(
            std::move(viewer), std::make_unique<ReplayFile>(std::move(*file)), &glyphRows);
        return watched;
    }
};

TEST_F(WatchedReplay, EveryScreenCarriesTheNoteAndTheLastOneWaitsForAKey) {
    record(oneByOne("Jo") + std::vector<Group>{{"\r"}}, false);
    // A key of the person watching skips each moment; the last one ends the replay.
    Watched watched = watch(std::vector<std::string>(4, "n"));
    Console console{*watched.host};
    EXPECT_EQ(typeName(console), "Jo");
    EXPECT_THROW(console.endProgram(), ProgramEnd);
    const auto& frames = watched.viewer->frames;
    ASSERT_GE(frames.size(), 4u);
    for (const PresentedFrame& frame : frames) {
        const std::string bottom = screenLines(frame.frame)[24];
        const bool last = &frame == &frames.back();
        const std::string note = last ? " ENDE DER WIEDERHOLUNG: TASTE DRÜCKEN " : " WIEDERHOLUNG ";
        ASSERT_GE(bottom.size(), note.size());
        EXPECT_EQ(bottom.substr(bottom.size() - note.size()), note);
    }
    EXPECT_EQ(screenLines(frames.back().frame)[0].substr(0, 12), "Ihr Name? Jo");
    // The keys of the person: one for each of the three waits, one for the end.
    EXPECT_EQ(watched.viewer->pollKey().kind, KeyInput::Kind::End);
}

TEST_F(WatchedReplay, CtrlCEndsItAtOnce) {
    record(oneByOne("Jo") + std::vector<Group>{{"\r"}}, false);
    Watched watched = watch({"\x03", "n"});
    Console console{*watched.host};
    EXPECT_EQ(typeName(console), "(ended)");
    // No screen waits for a key at the end: the person's second key is still there.
    EXPECT_EQ(watched.viewer->pollKey().text, "n");
}

TEST(ReplayNote, ReadsAsTextInThePixelsAndTheCellsAndCoversNothingElse) {
    Framebuffer pixels(640, 350);
    for (std::size_t i = 0; i < pixels.pixels().size(); ++i) {
        pixels.pixels()[i] = static_cast<std::uint8_t>(i % 7);
    }
    std::vector<CellReading> cells(80 * 25, CellReading{U'\uFFFD', 0});
    Frame frame;
    frame.modeNumber = 9;
    frame.widthPixels = 640;
    frame.heightPixels = 350;
    frame.columns = 80;
    frame.rows = 25;
    frame.cellHeightPixels = 14;
    frame.pixels = pixels.pixels();
    frame.cells = cells;
    frame.palette[3] = {255, 255, 255};
    frame.palette[5] = {255, 255, 85};

    NotedFrame noted(&glyphRows);
    const Frame& shown = noted.compose(frame, "WIEDERHOLUNG");
    Framebuffer shownPixels(640, 350);
    shownPixels.pixels().assign(shown.pixels.begin(), shown.pixels.end());
    const std::vector<CellReading> read = readCells(shownPixels, 80, 25, 14);
    for (int column = 0; column < 80; ++column) {
        const auto index = static_cast<std::size_t>(24 * 80 + column);
        const char32_t expected = column < 66 ? U'\uFFFD' : U" WIEDERHOLUNG "[column - 66];
        EXPECT_EQ(read[index].character, expected) << "column " << column + 1;
        EXPECT_EQ(shown.cells[index].character, expected) << "column " << column + 1;
        if (expected != U' ' && expected != U'\uFFFD') {
            EXPECT_EQ(shown.cells[index].colour, 3) << "the brightest colour";
        }
    }
    for (int y = 0; y < 24 * 14; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(shownPixels.at(x, y), pixels.at(x, y)) << x << ", " << y;
        }
    }
    // Too narrow for the note: the frame as it is.
    const Frame& narrow = noted.compose(frame, std::string(79, 'X'));
    EXPECT_TRUE(std::ranges::equal(narrow.pixels, frame.pixels));
}

}  // namespace
}  // namespace bigdeal
