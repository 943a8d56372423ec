// What a screen reader is told, over every golden game: at each wait the question last and
// once, the audience's call whenever the show printed one, never a picture's characters; the
// typed line only when it changed; the end of the show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "pc/Cp437.h"
#include "relay/ReplayBytes.h"
#include "relay/ReplayHost.h"
#include "show/Show.h"
#include "speech/Announcer.h"
#include "support/GoldenGames.h"
#include "support/ScriptedHost.h"

namespace bigdeal::speech {
namespace {

using support::GoldenGame;
using support::PresentedFrame;

/// Every frame that a golden game presents, played as the headless program plays it.
std::vector<PresentedFrame> framesOf(const GoldenGame& game) {
    auto scripted = std::make_unique<support::ScriptedHost>(
        game.isReplay() ? std::vector<std::string>{} : support::scriptKeys(game.keys));
    support::ScriptedHost& shown = *scripted;
    std::unique_ptr<Host> host;
    if (game.isReplay()) {
        std::string reason;
        auto replay = ReplayBytes::read(game.replayHeader + game.keys, reason);
        EXPECT_TRUE(replay) << reason;
        host = std::make_unique<ReplayHost>(std::move(scripted),
                                            std::make_unique<ReplayBytes>(std::move(*replay)));
    } else {
        shown.time = *parseTimeOfDay(game.time);
        host = std::move(scripted);
    }
    Console console{*host};
    ShowState state;
    try {
        runShow(state, console);
    } catch (const ProgramEnd&) {
    }
    return std::move(shown.frames);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// The first character of a picture in the text, or 0 when there is none.
char32_t pictureCharacterIn(const std::string& text) {
    std::size_t position = 0;
    while (position < text.size()) {
        const auto character = decodeUtf8(text, position);
        if (!character || isPictureCharacter(*character)) {
            return character.value_or(U'\uFFFD');
        }
    }
    return 0;
}

/// The audience's call as the screen shows it, or empty when it shows none.
std::string audienceRowOf(const Frame& frame) {
    for (int row = 1; row <= frame.rows; ++row) {
        const std::string text = spokenRow(frame, row);
        if (text.starts_with("Publikum")) {
            return text;
        }
    }
    return {};
}

class GoldenGameSpeech : public ::testing::TestWithParam<GoldenGame> {};

TEST_P(GoldenGameSpeech, EachWaitSaysItsQuestionLastAndOnceAndNoPicture) {
    const std::vector<PresentedFrame> frames = framesOf(GetParam());
    ASSERT_FALSE(frames.empty());
    Announcer announcer;
    int waits = 0;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const Frame& frame = frames[index].frame;
        const Announcement said = announcer.next(frame);
        SCOPED_TRACE("frame " + std::to_string(index + 1) + ":\n" + said.text);
        EXPECT_EQ(pictureCharacterIn(said.text), 0);
        if (frame.wait != WaitKind::Key && frame.wait != WaitKind::Line) {
            continue;
        }
        ++waits;
        ASSERT_EQ(said.kind, Announcement::Kind::Wait);
        const std::vector<std::string> lines = linesOf(said.text);
        const std::string& question = lines.back();
        if (frame.wait == WaitKind::Line) {
            // Every line question of the show ends in the line input's question mark.
            EXPECT_TRUE(question.ends_with("?")) << question;
        } else if (frame.awaitedKey != 0) {
            EXPECT_NE(question.find(std::string{'<', frame.awaitedKey, '>'}), std::string::npos)
                << question;
        }
        EXPECT_EQ(std::count(lines.begin(), lines.end(), question), 1);
        // The show prints a call with every box and door question, the same call again too.
        if (question.starts_with("Welche Kiste") || question.starts_with("Welches Tor")) {
            const std::string audience = audienceRowOf(frame);
            ASSERT_FALSE(audience.empty());
            EXPECT_EQ(std::count(lines.begin(), lines.end(), audience), 1);
        }
    }
    EXPECT_GT(waits, 0);
}

TEST_P(GoldenGameSpeech, TheTypedLineIsSaidOnlyWhenItChangedAndTheEndIsSaid) {
    const std::vector<PresentedFrame> frames = framesOf(GetParam());
    ASSERT_FALSE(frames.empty());
    Announcer announcer;
    std::string question;
    std::string lastTyped;
    Announcement said;
    for (const PresentedFrame& shown : frames) {
        said = announcer.next(shown.frame);
        if (shown.frame.wait == WaitKind::Line) {
            question = linesOf(said.text).back();
            lastTyped.clear();
        } else if (said.kind == Announcement::Kind::TypedLine) {
            EXPECT_NE(said.text, lastTyped);
            // Never the question again, nor an old answer behind it that nobody typed.
            EXPECT_EQ(said.text.find(question), std::string::npos) << said.text;
            lastTyped = said.text;
        }
    }
    EXPECT_EQ(frames.back().frame.wait, WaitKind::End);
    EXPECT_EQ(said.kind, Announcement::Kind::End);
    EXPECT_TRUE(said.text.ends_with(kShowOver)) << said.text;
}

INSTANTIATE_TEST_SUITE_P(Games, GoldenGameSpeech, ::testing::ValuesIn(support::goldenGames()),
                         [](const ::testing::TestParamInfo<GoldenGame>& game) {
                             std::string name = game.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace bigdeal::speech
