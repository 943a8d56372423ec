// The final's prizes: who holds which prize, the screens in their order, the car offer taken
// only by "j", and the envelope lost only on the losing envelope's number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "show/Show.h"
#include "show/ShowTestSupport.h"

namespace bigdeal {
namespace {

using support::framesOf;
using support::rowOf;
using support::ScriptedHost;
using support::typed;

TEST(PrizeHolders, EveryPlacementGivesExactlyTheTwoChosenPrizesAHolder) {
    std::array<std::int16_t, 3> doors{1, 2, 3};
    do {
        for (std::int16_t first = 1; first <= 3; ++first) {
            for (std::int16_t second = 1; second <= 3; ++second) {
                if (first == second) {
                    continue;
                }
                ShowState state;
                state.prizeDoor.entries = doors;
                state.finalistDoor[1] = first;
                state.finalistDoor[2] = second;
                derivePrizeHolders(state);
                for (const DoorPrize prize : kDoorPrizes) {
                    const std::int16_t door = state.prizeDoor[prize];
                    const int holder = door == first ? 1 : door == second ? 2 : 0;
                    EXPECT_EQ(state.prizeHolder[prize], holder);
                }
            }
        }
    } while (std::next_permutation(doors.begin(), doors.end()));
}

/// A final in which finalist 1 took the cash behind door 3 and finalist 2 the booby prize.
struct CashFinal {
    ScriptedHost host;
    Console console{host};
    ShowState state;

    explicit CashFinal(const std::string& keys, double seed = 45296.0) : host(typed(keys)) {
        console.seedRandom(seed);
        state.finalistName[1] = "Lea";
        state.finalistName[2] = "Max";
        state.prizeDoor[DoorPrize::BoobyPrize] = 1;
        state.prizeDoor[DoorPrize::Trip] = 2;
        state.prizeDoor[DoorPrize::Cash] = 3;
        state.finalistDoor[1] = 3;
        state.finalistDoor[2] = 1;
        playFinalPrizes(state, console);
    }

    bool envelopesShown() const {
        return std::any_of(host.frames.begin(), host.frames.end(),
                           [](const auto& shown) { return shown.frame.modeNumber == 8; });
    }

    /// The last screen: the envelope's result, which waits for "w".
    const support::PresentedFrame& result() const { return *framesOf(host, WaitKind::Key).back(); }

    bool lost() const { return rowOf(result(), 11) == "               ZONK!"; }
};

struct OfferCase {
    const char* answer;
    bool taken;
};

class CarOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(CarOffer, IsTakenOnlyByTheTextJ) {
    const OfferCase& c = GetParam();
    CashFinal final("f" + std::string(c.answer) + "\r1\rw");
    const auto waits = framesOf(final.host, WaitKind::Key);
    ASSERT_FALSE(waits.empty());
    // The second finalist's booby prize comes first and waits for "f".
    EXPECT_EQ(waits[0]->frame.awaitedKey, 'f');
    EXPECT_EQ(rowOf(*waits[0], 11), "     Max ZONK!");
    EXPECT_EQ(final.envelopesShown(), c.taken);
}

INSTANTIATE_TEST_SUITE_P(Answers, CarOffer,
                         ::testing::Values(OfferCase{"j", true}, OfferCase{" j ", true},
                                           OfferCase{"\"j\"", true}, OfferCase{"J", false},
                                           OfferCase{"ja", false}, OfferCase{"n", false},
                                           OfferCase{"", false}));

/// A seed of the cash final and what the draws give from it, worked out by hand: the car value
/// (draws of 30001 until one is at least 20000), the losing envelope and the audience's call
/// (draws of 3 until one is not 0).
struct EnvelopeCase {
    double seed;
    int carValue;
    int losing;
    int call;
};

// At 45296.0 the losing envelope follows a draw of 0; at 777.5 three; at 3600.5 the car value
// follows four draws below 20000.
const EnvelopeCase kEnvelopeCases[] = {
    {45296.0, 22374, 1, 1}, {777.5, 22269, 2, 2}, {3600.5, 23207, 1, 1}};

TEST(Envelopes, TheDrawsNameTheCarValueTheLosingEnvelopeAndTheCall) {
    for (const EnvelopeCase& c : kEnvelopeCases) {
        SCOPED_TRACE(c.seed);
        CashFinal final("fj\r" + std::to_string(c.losing) + "\rw", c.seed);
        const auto lines = framesOf(final.host, WaitKind::Line);
        ASSERT_EQ(lines.size(), 2u) << "the car offer and the envelopes";
        EXPECT_EQ(rowOf(*lines[0], 11), "Möchten sie diese für ein Auto im Wert von  " +
                                            std::to_string(c.carValue) + "  DM setzen (j/n)?");
        EXPECT_EQ(rowOf(*lines[1], 1), "Publikum :  ' " + std::to_string(c.call) + " !'");
        EXPECT_TRUE(final.lost());
    }
}

TEST(Envelopes, OfTheTwoEnvelopesExactlyOneLoses) {
    for (int game = 0; game < 20; ++game) {
        SCOPED_TRACE(game);
        const double seed = 4321.25 * game;
        const bool first = CashFinal("fj\r1\rw", seed).lost();
        const bool second = CashFinal("fj\r2\rw", seed).lost();
        EXPECT_NE(first, second);
    }
}

struct AnswerCase {
    const char* what;
    int answer;  ///< for the case whose envelope 1 loses
    bool lost;
};

class EnvelopeAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(EnvelopeAnswers, OnlyTheLosingEnvelopesNumberLoses) {
    const AnswerCase& c = GetParam();
    ASSERT_EQ(kEnvelopeCases[0].losing, 1);
    CashFinal final("fj\r" + std::to_string(c.answer) + "\rw", kEnvelopeCases[0].seed);
    const support::PresentedFrame& result = final.result();
    EXPECT_EQ(result.frame.modeNumber, 1);
    EXPECT_EQ(result.frame.awaitedKey, 'w');
    EXPECT_EQ(rowOf(result, 11),
              c.lost ? "               ZONK!" : "    Lea, Sie haben das Auto gewonnen!");
    EXPECT_EQ(rowOf(result, 23), "<w> drücken");
}

INSTANTIATE_TEST_SUITE_P(Answers, EnvelopeAnswers,
                         ::testing::Values(AnswerCase{"the losing envelope", 1, true},
                                           AnswerCase{"the other envelope", 2, false},
                                           AnswerCase{"no envelope at all", 7, false},
                                           AnswerCase{"zero", 0, false},
                                           AnswerCase{"a negative number", -1, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& answer) {
                             std::string name = answer.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(Envelopes, TheSecondFinalistsResultWaitsForW) {
    ScriptedHost host{typed("wj\r\rw")};
    Console console{host};
    ShowState state;
    state.finalistName[2] = "Ben";
    state.prizeDoor[DoorPrize::BoobyPrize] = 2;
    state.prizeDoor[DoorPrize::Trip] = 3;
    state.prizeDoor[DoorPrize::Cash] = 1;
    state.finalistDoor[1] = 2;
    state.finalistDoor[2] = 1;
    playFinalPrizes(state, console);
    const auto waits = framesOf(host, WaitKind::Key);
    ASSERT_EQ(waits.size(), 2u);
    // The empty line is 0, which wins the car.
    EXPECT_EQ(rowOf(*waits[1], 11), "    Ben, Sie haben das Auto gewonnen!");
    EXPECT_EQ(rowOf(*waits[1], 23), "<w> drücken");
    EXPECT_EQ(waits[1]->frame.awaitedKey, 'w');
}

}  // namespace
}  // namespace bigdeal
