// The final's prizes: who holds which prize, the screens in their order, the car offer taken
// only by "j", and the envelope lost only on the losing envelope's number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "show/Show.h"
#include "show/ShowTestSupport.h"

namespace bigdeal {
namespace {

using testing::FakeHost;
using testing::framesOf;
using testing::rowOf;
using testing::typed;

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
    FakeHost host;
    Console console{host};
    ShowState state;

    explicit CashFinal(const std::string& keys) : host(typed(keys)) {
        console.seedRandom(45296.0);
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

/// The losing envelope as the envelope game draws it: after the car value, while it is 0.
int losingEnvelopeAt(double seed) {
    RandomSource byHand;
    byHand.seed(seed);
    while (byHand.draw(30001) < 20000) {
    }
    int losing = 0;
    while (losing == 0) {
        losing = byHand.draw(3);
    }
    return losing;
}

struct EnvelopeCase {
    const char* what;
    int answerForLosing1;  ///< the answer when envelope 1 loses; mirrored when 2 loses
    bool lost;
};

class Envelopes : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelopes, OnlyTheLosingEnvelopesNumberLoses) {
    const EnvelopeCase& c = GetParam();
    const int losing = losingEnvelopeAt(45296.0);
    int answer = c.answerForLosing1;
    if (losing == 2 && (answer == 1 || answer == 2)) {
        answer = 3 - answer;
    }
    CashFinal final("fj\r" + std::to_string(answer) + "\rw");
    const auto waits = framesOf(final.host, WaitKind::Key);
    ASSERT_FALSE(waits.empty());
    const testing::PresentedFrame& result = *waits.back();
    EXPECT_EQ(result.frame.modeNumber, 1);
    EXPECT_EQ(result.frame.awaitedKey, 'w');
    EXPECT_EQ(rowOf(result, 11),
              c.lost ? "               ZONK!" : "    Lea, Sie haben das Auto gewonnen!");
    EXPECT_EQ(rowOf(result, 23), "<w> drücken");
}

INSTANTIATE_TEST_SUITE_P(Answers, Envelopes,
                         ::testing::Values(EnvelopeCase{"the losing envelope", 1, true},
                                           EnvelopeCase{"the other envelope", 2, false},
                                           EnvelopeCase{"no envelope at all", 7, false},
                                           EnvelopeCase{"zero", 0, false},
                                           EnvelopeCase{"a negative number", -1, false}),
                         [](const ::testing::TestParamInfo<EnvelopeCase>& envelope) {
                             std::string name = envelope.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(Envelopes, TheSecondFinalistsResultWaitsForW) {
    FakeHost host{typed("wj\r\rw")};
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
