// The standings: the finalists chosen by strict rank count, the names copied into the final,
// and the places that nobody takes left as they were.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "show/Show.h"
#include "show/ShowTestSupport.h"

namespace bigdeal {
namespace {

using support::framesOf;
using support::rowOf;
using support::ScriptedHost;
using support::typed;

struct FinalistCase {
    std::array<std::int16_t, 5> winnings;
    std::optional<int> first;
    std::optional<int> second;
};

class FinalistSelection : public ::testing::TestWithParam<FinalistCase> {};

TEST_P(FinalistSelection, TakesRankCounts4And3ByStrictComparison) {
    const FinalistCase& c = GetParam();
    WinningsTable winnings;
    for (int i = 1; i <= 5; ++i) {
        winnings[i] = c.winnings[static_cast<std::size_t>(i - 1)];
    }
    const Finalists finalists = selectFinalists(winnings);
    EXPECT_EQ(finalists.first, c.first);
    EXPECT_EQ(finalists.second, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FinalistSelection,
    ::testing::Values(
        // One highest, one second-highest; the tie at the bottom changes nothing.
        FinalistCase{{500, 0, 300, 0, 450}, 1, 5}, FinalistCase{{300, 200, 0, 0, 0}, 1, 2},
        FinalistCase{{0, 0, 0, 1, 5000}, 5, 4},
        // Two or more share the second-highest: the second place stays empty.
        FinalistCase{{300, 100, 100, 50, 0}, 1, std::nullopt},
        FinalistCase{{5000, 0, 0, 0, 0}, 1, std::nullopt},
        // Exactly two share the highest: the lower number is second, nobody first.
        FinalistCase{{0, 200, 200, 100, 50}, std::nullopt, 2},
        FinalistCase{{7, 1, 2, 3, 7}, std::nullopt, 1},
        // Three or more share the highest.
        FinalistCase{{0, 0, 0, 0, 0}, std::nullopt, std::nullopt},
        FinalistCase{{900, 900, 900, 1, 2}, std::nullopt, std::nullopt}));

struct StandingsScreens {
    ScriptedHost host{typed("xBbWw")};
    Console console{host};
    ShowState state;

    StandingsScreens(const std::array<const char*, 5>& names,
                     const std::array<std::int16_t, 5>& winnings) {
        for (int i = 1; i <= 5; ++i) {
            state.contestants[i] = {names[static_cast<std::size_t>(i - 1)],
                                    winnings[static_cast<std::size_t>(i - 1)]};
        }
    }
};

TEST(Standings, ListsEveryContestantInRoundOrderAndCopiesTheFinalistsNames) {
    StandingsScreens screens({"Ada", "", "Cleo", "Dirk", "Ernst"}, {100, 0, 4999, 2500, 2500});
    screens.state.finalistName[2] = "vorher";
    showStandings(screens.state, screens.console);

    const auto waits = framesOf(screens.host, WaitKind::Key);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0]->frame.awaitedKey, 'b');
    EXPECT_EQ(rowOf(*waits[0], 1), "                             Die Gewinne:");
    EXPECT_EQ(rowOf(*waits[0], 4), "                             Ada: 100");
    EXPECT_EQ(rowOf(*waits[0], 5), "                             : 0");
    EXPECT_EQ(rowOf(*waits[0], 6), "                             Cleo: 4999");
    EXPECT_EQ(rowOf(*waits[0], 8), "                             Ernst: 2500");
    EXPECT_EQ(rowOf(*waits[0], 23), "           <b> drücken um mit dem Big Deal zu beginnen");

    EXPECT_EQ(screens.state.finalistName[1], "Cleo");
    // Two share the second-highest amount: nobody takes the second place, and its entry is
    // not written at all.
    EXPECT_EQ(screens.state.finalistName[2], "vorher");
    EXPECT_EQ(waits[1]->frame.awaitedKey, 'w');
    EXPECT_EQ(rowOf(*waits[1], 11), "                Cleo");
    EXPECT_EQ(rowOf(*waits[1], 23), "     <w> für weiter");
}

TEST(Standings, AnEmptyFirstPlaceLeavesItsRowBlank) {
    StandingsScreens screens({"Ada", "Bert", "Cleo", "Dirk", "Ernst"}, {0, 200, 200, 100, 50});
    showStandings(screens.state, screens.console);
    const auto waits = framesOf(screens.host, WaitKind::Key);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(screens.state.finalistName[1], "");
    EXPECT_EQ(screens.state.finalistName[2], "Bert");
    EXPECT_EQ(rowOf(*waits[1], 11), "");
    EXPECT_EQ(rowOf(*waits[1], 13), "                Bert");
}

}  // namespace
}  // namespace bigdeal
