// The final's doors: the prizes behind three different doors, drawn in triples; the audience
// calls; and the questions asked again until the finalists hold two different doors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "show/Show.h"
#include "show/ShowTestSupport.h"

namespace bigdeal {
namespace {

using support::digitAt;
using support::framesOf;
using support::rowOf;
using support::ScriptedHost;
using support::typed;

TEST(PrizePlacement, PutsTheThreePrizesBehindThreeDifferentDoors) {
    for (int game = 0; game < 50; ++game) {
        SCOPED_TRACE(game);
        ScriptedHost host;
        Console console{host};
        ShowState state;
        console.seedRandom(777.5 * game);
        placePrizes(state, console);
        std::array<int, 3> doors{state.prizeDoor[DoorPrize::BoobyPrize],
                                 state.prizeDoor[DoorPrize::Trip],
                                 state.prizeDoor[DoorPrize::Cash]};
        std::ranges::sort(doors);
        EXPECT_EQ(doors, (std::array<int, 3>{1, 2, 3}));
        EXPECT_TRUE(host.frames.empty()) << "nothing is shown";
    }
}

/// A seed and what the triples of draw(4) give from it, worked out by hand: how many triples
/// are drawn until none is 0 and all differ, the doors of the last one, and the state after.
struct PlacementCase {
    double seed;
    int triples;
    std::int16_t booby, trip, cash;
    std::uint32_t stateAfter;
};

TEST(PrizePlacement, DrawsTriplesUntilNoneIs0AndAllDiffer) {
    // At 0.0: 3 1 0, 2 0 2 and 2 2 0 are drawn again; at 5442.5: 3 3 3 and 3 2 3.
    for (const PlacementCase& c :
         {PlacementCase{0.0, 4, 1, 3, 2, 0xB4FE0C}, PlacementCase{5442.5, 3, 2, 1, 3, 0xC2836B},
          PlacementCase{7775.0, 1, 3, 2, 1, 0x6A5155}}) {
        SCOPED_TRACE(c.seed);
        ScriptedHost host;
        Console console{host};
        ShowState state;
        console.seedRandom(c.seed);
        placePrizes(state, console);
        EXPECT_EQ(state.prizeDoor[DoorPrize::BoobyPrize], c.booby);
        EXPECT_EQ(state.prizeDoor[DoorPrize::Trip], c.trip);
        EXPECT_EQ(state.prizeDoor[DoorPrize::Cash], c.cash);
        EXPECT_EQ(console.random().state(), c.stateAfter)
            << "not the " << 3 * c.triples << " draws of " << c.triples << " triples";
    }
}

TEST(FinalDoors, AsksAgainUntilBothFinalistsHoldDifferentDoors) {
    for (int game = 0; game < 30; ++game) {
        SCOPED_TRACE(game);
        // The first finalist names no door, then door 2; the second takes door 2 as well,
        // then names no door, then takes door 3.
        ScriptedHost host{typed("0\r2\r2\r4\r-1\r3\r")};
        Console console{host};
        ShowState state;
        state.finalistName[1] = "Rosa";
        console.seedRandom(123.25 * game);
        playFinalDoors(state, console);

        EXPECT_EQ(state.finalistDoor[1], 2);
        EXPECT_EQ(state.finalistDoor[2], 3);
        const auto prompts = framesOf(host, WaitKind::Line);
        ASSERT_EQ(prompts.size(), 6u);
        const int acceptedCall = digitAt(*prompts[1], 1, 15);
        EXPECT_EQ(state.audienceHint, acceptedCall);
        for (std::size_t prompt = 0; prompt < prompts.size(); ++prompt) {
            const int call = digitAt(*prompts[prompt], 1, 15);
            EXPECT_GE(call, 1);
            EXPECT_LE(call, 3);
            if (prompt >= 2) {
                EXPECT_NE(call, acceptedCall) << "prompt " << prompt;
            }
        }
        EXPECT_EQ(rowOf(*prompts[0], 23).substr(0, 30), "Welches Tor nehmen Sie, Rosa? ");
        // The second finalist has the empty name; the first finalist's answer stays behind.
        EXPECT_EQ(rowOf(*prompts[2], 23).substr(0, 31), "Welches Tor nehmen Sie, ? sa? 2");
    }
}

TEST(FinalDoors, ARepeatedQuestionRedrawsNeitherTheDoorsNorTheSigns) {
    ScriptedHost host{typed("9\r1\r2\r")};
    Console console{host};
    ShowState state;
    playFinalDoors(state, console);
    const auto prompts = framesOf(host, WaitKind::Line);
    ASSERT_EQ(prompts.size(), 3u);
    // Rows 2 to 22 hold the doors and the signs; only rows 1 and 23 are printed over.
    for (int row = 2; row <= 22; ++row) {
        EXPECT_EQ(rowOf(*prompts[1], row), rowOf(*prompts[0], row)) << "row " << row;
    }
}

}  // namespace
}  // namespace bigdeal
