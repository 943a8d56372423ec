// The standings: the winnings list, the choice of the two finalists by rank count, and the
// screen that announces them.
#include "console/Numbers.h"
#include "show/Show.h"

namespace bigdeal {

namespace {

/// How many of the five have strictly smaller winnings than contestant i: 0 to 4.
float rankCount(const WinningsTable& winnings, int contestant) {
    float count = 0;
    countingLoop(1, 5, 1, [&](float j) {
        if (winnings[static_cast<int>(j)] < winnings[contestant]) {
            count = count + 1;
        }
    });
    return count;
}

/// The first contestant, in the order 1 to 5, whose rank count is the one asked for.
std::optional<int> firstWithRankCount(const WinningsTable& winnings, float wanted) {
    std::optional<int> found;
    countingLoop(1, 5, 1, [&](float i) {
        if (!found && rankCount(winnings, static_cast<int>(i)) == wanted) {
            found = static_cast<int>(i);
        }
    });
    return found;
}

void showWinnings(const ShowState& state, Console& console) {
    console.clearScreen();
    console.selectMode(9);
    console.setCursor(2, 30);
    console.printText("Die Gewinne:", PrintEnd::LineEnd);
    countingLoop(1, 5, 1, [&](float i) {
        const std::int16_t contestant = console.toInteger16(i);
        console.setCursor(4 + contestant, 30);
        console.printText(state.contestants[contestant].name, PrintEnd::SameLine);
        console.printText(":", PrintEnd::SameLine);
        console.printInteger(state.contestants[contestant].winnings, PrintEnd::LineEnd);
    });
    console.setCursor(24, 12);
    console.printText(cp437("<b> drücken um mit dem Big Deal zu beginnen"), PrintEnd::LineEnd);
    console.waitForKey("b");
}

void announceFinalists(const ShowState& state, Console& console) {
    console.clearScreen();
    console.selectMode(1);
    console.setCursor(8, 2);
    console.printText(cp437("Qualifiziert für den Big Deal sind:"), PrintEnd::LineEnd);
    console.setCursor(11, 17);
    console.printText(state.finalistName[1], PrintEnd::LineEnd);
    console.setCursor(13, 17);
    console.printText(state.finalistName[2], PrintEnd::LineEnd);
    console.setCursor(23, 6);
    console.printText(cp437("<w> für weiter"), PrintEnd::LineEnd);
    console.waitForKey("w");
}

}  // namespace

Finalists selectFinalists(const WinningsTable& winnings) {
    return {firstWithRankCount(winnings, 4), firstWithRankCount(winnings, 3)};
}

void showStandings(ShowState& state, Console& console) {
    showWinnings(state, console);

    WinningsTable winnings;
    for (int contestant = 1; contestant <= 5; ++contestant) {
        winnings[contestant] = state.contestants[contestant].winnings;
    }
    const Finalists finalists = selectFinalists(winnings);
    // A place nobody takes keeps the empty name the program started with.
    if (finalists.first) {
        state.finalistName[1] = state.contestants[*finalists.first].name;
    }
    if (finalists.second) {
        state.finalistName[2] = state.contestants[*finalists.second].name;
    }

    announceFinalists(state, console);
}

}  // namespace bigdeal
