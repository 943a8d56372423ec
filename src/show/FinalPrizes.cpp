// The second half of the final: who won which prize, one screen per prize won, and the
// envelope gamble for the car that the holder of the cash may take.
#include <cstdint>

#include "show/Show.h"

namespace bigdeal {

namespace {

/// A draw of draw(m) repeated until it is at least the lowest value wanted.
std::int16_t drawAtLeast(Console& console, std::int32_t multiplier, std::int16_t lowest) {
    // Values that are too low are thrown away and drawn again, so the number of draws varies. A
    // replay repeats the game from the recorded clock reading and keys, so adding, dropping or
    // reordering draws changes how existing recordings play out. The lowest value must be one that
    // the draw can reach, or the loop never ends.
    std::int16_t value = 0;
    do {
        value = console.draw(multiplier);
    } while (value < lowest);
    return value;
}

void printAudienceCall(Console& console, std::int16_t call) {
    console.setCursor(1, 1);
    console.printText("Publikum :  '", PrintEnd::SameLine);
    console.printInteger(call, PrintEnd::SameLine);
    console.printText("!'", PrintEnd::LineEnd);
}

void revealBoobyPrize(const ShowState& state, Console& console, int holder) {
    console.clearScreen();
    console.selectMode(1);
    console.setCursor(12, 6);
    console.printText(state.finalistName[holder], PrintEnd::SameLine);
    console.printText(" ZONK!", PrintEnd::LineEnd);
    // The first finalist goes on with "w" in row 23, the second with "f" in row 24; the prompt and
    // the awaited key must be changed together.
    if (holder == 1) {
        console.setCursor(23, 1);
        console.printText(cp437("<w> drücken um fortzufahren"), PrintEnd::LineEnd);
        console.waitForKey("w");
    } else {
        console.setCursor(24, 1);
        console.printText(cp437("<f> drücken um fortzufahren"), PrintEnd::LineEnd);
        console.waitForKey("f");
    }
}

void revealTrip(const ShowState& state, Console& console, int holder) {
    console.clearScreen();
    console.selectMode(2);
    // A draw of 9999 is rejected and 10000 is kept. The value is only printed, not stored in the
    // state.
    const std::int16_t tripValue = drawAtLeast(console, 15001, 10000);
    console.setCursor(10, 1);
    console.printText(state.finalistName[holder], PrintEnd::SameLine);
    console.printText(", Sie haben eine Reise im Wert von ", PrintEnd::SameLine);
    console.printInteger(tripValue, PrintEnd::SameLine);
    console.printText(" gewonnen.", PrintEnd::LineEnd);
    console.setCursor(23, 1);
    console.printText(cp437("<w> drücken"), PrintEnd::LineEnd);
    console.waitForKey("w");
}

void revealCash(ShowState& state, Console& console, int holder) {
    console.clearScreen();
    console.selectMode(2);
    // Drawn before the offer is made, so the generator advances equally whether the finalist
    // accepts or declines. The envelope game is not told this value.
    const std::int16_t carValue = drawAtLeast(console, 30001, 20000);
    console.setCursor(10, 1);
    console.printText(state.finalistName[holder], PrintEnd::SameLine);
    console.printText(", Sie haben 5999 DM gewonnen.", PrintEnd::LineEnd);
    console.printText(cp437("Möchten sie diese für ein Auto im Wert von "), PrintEnd::SameLine);
    console.printInteger(carValue, PrintEnd::SameLine);
    console.printText(" DM setzen (j/n)", PrintEnd::SameLine);
    // Only the exact text "j" takes the offer; "J", "ja" and the empty text keep the cash.
    if (console.inputText("") == "j") {
        playEnvelopeGame(state, console, holder);
    }
}

}  // namespace

// Matches each finalist's door against the three prize doors. An entry is written only on a match,
// so the holders must be 0 beforehand for 0 to mean that nobody won the prize. With the booby
// prize behind door 2, the trip behind 3 and the cash behind 1, finalists at doors 3 and 1 give
// trip 1, cash 2, and the booby prize stays 0.
void derivePrizeHolders(ShowState& state) {
    for (int finalist = 1; finalist <= 2; ++finalist) {
        for (const DoorPrize prize : kDoorPrizes) {
            if (state.prizeDoor[prize] == state.finalistDoor[finalist]) {
                state.prizeHolder[prize] = static_cast<std::int16_t>(finalist);
            }
        }
    }
}

void playEnvelopeGame(ShowState& state, Console& console, int finalist) {
    console.clearScreen();
    console.selectMode(8);
    // Settled before the finalist answers, so the choice cannot influence it.
    const std::int16_t losingEnvelope = drawAtLeast(console, 3, 1);
    console.drawBox({std::int16_t{100}, std::int16_t{50}}, {std::int16_t{250}, std::int16_t{150}},
                    4);
    // The fill starts inside the box and stops at its outline, so the border colour passed here
    // must be the one the box was drawn in.
    console.floodFill({std::int16_t{101}, std::int16_t{100}}, 4, 4);
    console.drawBox({std::int16_t{350}, std::int16_t{50}}, {std::int16_t{500}, std::int16_t{150}},
                    1);
    console.floodFill({std::int16_t{400}, std::int16_t{100}}, 1, 1);
    // A separate draw from the losing envelope, so the audience may well call the losing one. It
    // replaces the hint left in the state by the door choice.
    state.audienceHint = drawAtLeast(console, 3, 1);
    printAudienceCall(console, state.audienceHint);
    console.setCursor(23, 1);
    // Any number but the losing envelope wins, also 0, 3 and negative numbers.
    const std::int16_t answer = console.inputInteger("Welchen Umschlag nehmen Sie (1/2)");

    console.clearScreen();
    console.selectMode(1);
    if (answer == losingEnvelope) {
        console.setCursor(12, 16);
        console.printText("ZONK!", PrintEnd::LineEnd);
    } else {
        console.setCursor(12, 5);
        console.printText(state.finalistName[finalist], PrintEnd::SameLine);
        console.printText(", Sie haben das Auto gewonnen!", PrintEnd::LineEnd);
    }
    // Both finalists see their result until they press the key; the program ends right after.
    console.setCursor(24, 1);
    console.printText(cp437("<w> drücken"), PrintEnd::LineEnd);
    console.waitForKey("w");
}

void playFinalPrizes(ShowState& state, Console& console) {
    // Must come first, since the three checks below read the holders it sets. Two finalists at
    // different doors hold two of the three prizes, so one of the screens is skipped.
    derivePrizeHolders(state);
    if (const int holder = state.prizeHolder[DoorPrize::BoobyPrize]; holder != 0) {
        revealBoobyPrize(state, console, holder);
    }
    if (const int holder = state.prizeHolder[DoorPrize::Trip]; holder != 0) {
        revealTrip(state, console, holder);
    }
    // The cash comes last because its screen can lead into the envelope game, whose closing key
    // press is meant to end the show.
    if (const int holder = state.prizeHolder[DoorPrize::Cash]; holder != 0) {
        revealCash(state, console, holder);
    }
}

}  // namespace bigdeal
