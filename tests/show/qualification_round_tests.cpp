// The qualification round: the hidden booby prizes, the audience calls that always name a box
// on the screen, the order of the round's draws, and the results.
#include <gtest/gtest.h>

#include <set>

#include "show/Show.h"
#include "show/ShowTestSupport.h"

namespace bigdeal {
namespace {

using testing::cellAt;
using testing::digitAt;
using testing::FakeHost;
using testing::framesOf;
using testing::rowOf;
using testing::typed;

/// The two booby-prize boxes as the round draws them: pairs until both are boxes and differ.
std::set<int> boobyBoxesOf(RandomSource& random) {
    for (;;) {
        const int first = random.draw(6);
        const int second = random.draw(6);
        if (first != 0 && second != 0 && first != second) {
            return {first, second};
        }
    }
}

/// The keys of a round that ends holding `finalBox`: keep box 1 until the final box is offered,
/// take it, keep it. Extra answers go in front of stage 1's answer.
std::string roundKeys(const std::string& name, int finalBox, const std::string& stageOneExtras) {
    std::string keys = "a" + name + "\r" + stageOneExtras;
    int held = 1;
    for (int offered = 2; offered <= 5; ++offered) {
        held = offered == finalBox ? offered : held;
        keys += std::to_string(held) + "\r";
    }
    return keys + "w";
}

struct PlayedRound {
    FakeHost host;
    Console console{host};
    ShowState state;

    PlayedRound(double seed, const std::string& keys) : host(typed(keys)) {
        console.seedRandom(seed);
        state.roundNumber = 1;
        playQualificationRound(state, console);
    }

    /// The stage prompts: every line wait but the name's.
    std::vector<const testing::PresentedFrame*> stagePrompts() const {
        auto prompts = framesOf(host, WaitKind::Line);
        prompts.erase(prompts.begin());
        return prompts;
    }

    /// The result screen, the last key-wait.
    const testing::PresentedFrame& result() const { return *framesOf(host, WaitKind::Key).back(); }
};

TEST(QualificationRound, DrawsBoobyBoxesThenEveryAudienceCallThenTheWinnings) {
    const double seed = 45296.78125;
    RandomSource byHand;
    byHand.seed(seed);
    const std::set<int> booby = boobyBoxesOf(byHand);
    int finalBox = 2;
    while (booby.count(finalBox) != 0) {
        ++finalBox;
    }
    // Stage 1 is asked three times: 4 is not on the screen, 0 neither.
    PlayedRound round(seed, roundKeys("Eva", finalBox, "4\r0\r"));

    const auto prompts = round.stagePrompts();
    ASSERT_EQ(prompts.size(), 6u);
    int held = 1;
    for (std::size_t prompt = 0; prompt < prompts.size(); ++prompt) {
        const int offered = prompt < 3 ? 2 : static_cast<int>(prompt);
        int call = 0;
        do {
            call = byHand.draw(offered + 1);
        } while (call != held && call != offered);
        EXPECT_EQ(digitAt(*prompts[prompt], 3, 13), call) << "prompt " << prompt;
        if (prompt >= 2) {
            held = offered == finalBox ? offered : held;
        }
    }
    const int winnings = byHand.draw(5001);
    EXPECT_EQ(round.state.contestants[1].winnings, winnings);
    EXPECT_EQ(round.state.contestants[1].name, "Eva");
    EXPECT_EQ(rowOf(round.result(), 8),
              "      Ihr Gewinn beträgt: " + std::to_string(winnings) + " DM.");
    EXPECT_EQ(round.console.random().state(), byHand.state()) << "a draw too many or too few";
}

TEST(QualificationRound, TheAudienceAlwaysCallsOneOfTheTwoBoxesOnTheScreen) {
    for (int game = 0; game < 60; ++game) {
        SCOPED_TRACE(game);
        const int finalBox = 1 + game % 5;
        PlayedRound round(1000.25 * game, roundKeys("Udo", finalBox, game % 2 ? "5\r" : ""));
        for (const testing::PresentedFrame* prompt : round.stagePrompts()) {
            const int call = digitAt(*prompt, 3, 13);
            const int left = digitAt(*prompt, 9, 20);
            const int right = digitAt(*prompt, 9, 50);
            EXPECT_TRUE(call == left || call == right) << call << " for " << left << ", " << right;
        }
    }
}

TEST(QualificationRound, ExactlyTwoOfTheFiveBoxesLoseWhateverTheContestantDoes) {
    for (const double seed : {0.0, 45296.0, 45296.78125, 86399.9921875, 3600.5}) {
        SCOPED_TRACE(seed);
        int losing = 0;
        for (int finalBox = 1; finalBox <= 5; ++finalBox) {
            PlayedRound round(seed, roundKeys("Ida", finalBox, ""));
            const bool zonk = rowOf(round.result(), 8) == "               ZONK!";
            EXPECT_TRUE(zonk || rowOf(round.result(), 8).starts_with("      Ihr Gewinn"));
            if (zonk) {
                EXPECT_EQ(round.state.contestants[1].winnings, 0);
                ++losing;
            }
        }
        EXPECT_EQ(losing, 2);
    }
}

TEST(QualificationRound, KeepingShowsBox1OnTheLeftInEveryStageAndSwappingEndsWithBox5) {
    PlayedRound keeping(45296.0, roundKeys("Kim", 1, ""));
    for (const testing::PresentedFrame* prompt : keeping.stagePrompts()) {
        EXPECT_EQ(cellAt(*prompt, 9, 20), U'1');
    }
    PlayedRound swapping(45296.0, "aKim\r2\r3\r4\r5\rw");
    const auto prompts = swapping.stagePrompts();
    ASSERT_EQ(prompts.size(), 4u);
    for (int stage = 0; stage < 4; ++stage) {
        EXPECT_EQ(digitAt(*prompts[static_cast<std::size_t>(stage)], 9, 20), stage + 1);
        EXPECT_EQ(digitAt(*prompts[static_cast<std::size_t>(stage)], 9, 50), stage + 2);
    }
}

TEST(QualificationRound, KeysTypedBehindTheAAreTheStartOfTheName) {
    // Every key before the "a" is dropped, also the upper-case A.
    PlayedRound round(45296.0, "xAa" + roundKeys("Jo", 1, "").substr(1));
    EXPECT_EQ(round.state.contestants[1].name, "Jo");
    PlayedRound empty(45296.0, roundKeys("", 1, ""));
    EXPECT_EQ(empty.state.contestants[1].name, "");
}

}  // namespace
}  // namespace bigdeal
