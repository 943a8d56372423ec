// The show: its single entry and its phases, each an operation on the one ShowState.
#pragma once

#include <cstdint>
#include <optional>

#include "console/Console.h"
#include "show/ShowState.h"

namespace bigdeal {

/// Clears the screen, seeds the generator from the time of day, plays the five rounds, the
/// standings and the final, and ends the program.
[[noreturn]] void runShow(ShowState& state, Console& console);

/// The box game of the round whose number stands in `roundNumber`.
void playQualificationRound(ShowState& state, Console& console);

/// The winnings list, the choice of the two finalists and their announcement.
void showStandings(ShowState& state, Console& console);

/// The winnings of the five contestants, by contestant number.
using WinningsTable = OneBased<std::int16_t, 5>;

/// The contestants (1 to 5) who take the first and the second place; empty for a place that
/// nobody takes.
struct Finalists {
    std::optional<int> first;
    std::optional<int> second;
};

/// The contestant with rank count 4 and the first with rank count 3, by strict comparison.
Finalists selectFinalists(const WinningsTable& winnings);

/// The door screen, the hidden prizes and both finalists' choices.
void playFinalDoors(ShowState& state, Console& console);

/// Hides the three prizes behind three different doors.
void placePrizes(ShowState& state, Console& console);

/// The prize screens and the car gamble.
void playFinalPrizes(ShowState& state, Console& console);

/// Sets who won each prize from the prize doors and the finalists' doors.
void derivePrizeHolders(ShowState& state);

/// The two envelopes for the finalist (1 or 2) who stakes the cash.
void playEnvelopeGame(ShowState& state, Console& console, int finalist);

}  // namespace bigdeal
