// The qualification round: the hidden booby prizes, the audience calls that always name a box
// on the screen, the order of the round's draws, and the results.
#include <gtest/gtest.h>

#include <set>

#include "show/Show.h"
#include "show/ShowTestSupport.h"

namespace bigdeal {
namespace {

using support::cellAt;
using support::digitAt;
using support::framesOf;
using support::rowOf;
using support::ScriptedHost;
using support::typed;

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
    ScriptedHost host;
    Console console{host};
    ShowState state;

    PlayedRound(double seed, const std::string& keys) : host(typed(keys)) {
        console.seedRandom(seed);
        state.roundNumber = 1;
        playQualificationRound(state, console);
    }

    /// The stage prompts: every line wait but the name's.
    std::vector<const support::PresentedFrame*> stagePrompts() const {
        auto prompts = framesOf(host, WaitKind::Line);
        prompts.erase(prompts.begin());
        return prompts;
    }

    /// The result screen, the last key-wait.
    const support::PresentedFrame& result() const { return *framesOf(host, WaitKind::Key).back(); }
};

// Worked out by hand from the generator's rule, for the clock at 12:34:56.78 (the state
// 0x5EFF00): the first pair of draw(6) is 2 and 1, the booby prizes; a contestant who answers
// 4 and 0 in stage 1, then keeps box 1 until box 3 is offered and keeps box 3, hears the calls
// 2, 1, 1 (stage 1 asked three times), 1, 3 and 3, and wins draw(5001) = 3614 DM, which leaves
// the state 0xB90190.
TEST(QualificationRound, AWorkedExampleDrawsBoobyBoxesThenEveryAudienceCallThenTheWinnings) {
    PlayedRound round(45296.78125, roundKeys("Eva", 3, "4\r0\r"));
    const auto prompts = round.stagePrompts();
    ASSERT_EQ(prompts.size(), 6u);
    const int calls[] = {2, 1, 1, 1, 3, 3};
    for (std::size_t prompt = 0; prompt < prompts.size(); ++prompt) {
        EXPECT_EQ(digitAt(*prompts[prompt], 3, 13), calls[prompt]) << "prompt " << prompt;
    }
    EXPECT_EQ(round.state.contestants[1].winnings, 3614);
    EXPECT_EQ(round.state.contestants[1].name, "Eva");
    EXPECT_EQ(rowOf(round.result(), 8), "      Ihr Gewinn beträgt: 3614 DM.");
    EXPECT_EQ(round.console.random().state(), 0xB90190u) << "a draw too many or too few";
}

TEST(QualificationRound, TheAudienceAlwaysCallsOneOfTheTwoBoxesOnTheScreen) {
    for (int game = 0; game < 60; ++game) {
        SCOPED_TRACE(game);
        const int finalBox = 1 + game % 5;
        PlayedRound round(1000.25 * game, roundKeys("Udo", finalBox, game % 2 ? "5\r" : ""));
        for (const support::PresentedFrame* prompt : round.stagePrompts()) {
            const int call = digitAt(*prompt, 3, 13);
            const int left = digitAt(*prompt, 9, 20);
            const int right = digitAt(*prompt, 9, 50);
            EXPECT_TRUE(call == left || call == right) << call << " for " << left << ", " << right;
        }
    }
}

/// A clock's seed and the two boxes that its first acceptable pair of draw(6) names, worked
/// out by hand: at 12:34:56.00 the pairs 4 and 0, 3 and 3, 5 and 0 are drawn again.
struct BoobyCase {
    double seed;
    std::set<int> losing;
};

TEST(QualificationRound, ExactlyTheTwoDrawnBoxesLoseWhateverTheContestantDoes) {
    for (const BoobyCase& c :
         {BoobyCase{0.0, {4, 2}}, BoobyCase{45296.0, {2, 3}}, BoobyCase{45296.78125, {2, 1}},
          BoobyCase{86399.9921875, {3, 2}}, BoobyCase{3600.5, {1, 3}}}) {
        SCOPED_TRACE(c.seed);
        std::set<int> losing;
        for (int finalBox = 1; finalBox <= 5; ++finalBox) {
            PlayedRound round(c.seed, roundKeys("Ida", finalBox, ""));
            const bool zonk = rowOf(round.result(), 8) == "               ZONK!";
            EXPECT_TRUE(zonk || rowOf(round.result(), 8).starts_with("      Ihr Gewinn"));
            if (zonk) {
                EXPECT_EQ(round.state.contestants[1].winnings, 0);
                losing.insert(finalBox);
            }
        }
        EXPECT_EQ(losing, c.losing);
    }
}

TEST(QualificationRound, KeepingShowsBox1OnTheLeftInEveryStageAndSwappingEndsWithBox5) {
    PlayedRound keeping(45296.0, roundKeys("Kim", 1, ""));
    for (const support::PresentedFrame* prompt : keeping.stagePrompts()) {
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
