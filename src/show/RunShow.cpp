/*
 * Runs the phases in order on one shared state: the rounds fill in contestants, the standings pick
 * finalists from them, the final uses those.
 */
#include "show/Show.h"

namespace bigdeal {

void runShow(ShowState& state, Console& console) {
    console.clearScreen();
    console.seedRandom(static_cast<double>(console.secondsSinceMidnight()));
    // The counter lives in the state because each round finds its contestant by it.
    for (state.roundNumber = 1; state.roundNumber <= 5; ++state.roundNumber) {
        playQualificationRound(state, console);
    }
    showStandings(state, console);
    playFinalDoors(state, console);
    playFinalPrizes(state, console);
    console.endProgram();
}

}  // namespace bigdeal
