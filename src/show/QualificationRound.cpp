// The qualification round: the box game of one contestant, from the round heading to the
// result screen.
#include <cstdint>

#include "show/Show.h"

namespace bigdeal {

namespace {

/// One of the two places where a box is drawn, in pixels of mode 9 and text positions.
struct BoxSlot {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
    int labelRow;
    int labelColumn;
};

/// The held box stands on the left, the new box on the right.
constexpr BoxSlot kLeftSlot{50, 50, 250, 200, 9, 20};
constexpr BoxSlot kRightSlot{300, 50, 500, 200, 9, 50};

/// A solid rectangle in the box's colour with its number on it; it covers whatever box stood
/// in the slot, label included.
void drawBoxInSlot(Console& console, const BoxSlot& slot, std::int16_t box) {
    console.drawBox({slot.left, slot.top}, {slot.right, slot.bottom}, box);
    console.floodFill(
        {static_cast<std::int16_t>(slot.left + 1), static_cast<std::int16_t>(slot.top + 1)}, box,
        box);
    console.setCursor(slot.labelRow, slot.labelColumn);
    console.printText(Text(1, static_cast<char>('0' + box)), PrintEnd::LineEnd);
}

/// One offer: the held box against the new one, asked until the answer names one of them.
std::int16_t playStage(ShowState& state, Console& console, std::int16_t held,
                       std::int16_t offered) {
    drawBoxInSlot(console, kLeftSlot, held);
    drawBoxInSlot(console, kRightSlot, offered);
    for (;;) {
        console.setCursor(1, 1);
        console.printText(cp437("Welche Kiste möchten Sie"), PrintEnd::LineEnd);
        do {
            state.audienceHint = console.draw(offered + 1);
        } while (state.audienceHint != held && state.audienceHint != offered);
        console.setCursor(3, 1);
        console.printText("Publikum: '", PrintEnd::SameLine);
        console.printInteger(state.audienceHint, PrintEnd::SameLine);
        console.printText("!'", PrintEnd::LineEnd);
        // The answer goes right behind the question, in column 25.
        console.setCursor(1, 25);
        const std::int16_t answer = console.inputInteger("");
        if (answer == held || answer == offered) {
            return answer;
        }
    }
}

}  // namespace

void playQualificationRound(ShowState& state, Console& console) {
    Contestant& contestant = state.contestants[state.roundNumber];

    console.clearScreen();
    console.selectMode(1);
    console.setCursor(10, 16);
    console.printText("Runde", PrintEnd::SameLine);
    console.printInteger(state.roundNumber, PrintEnd::LineEnd);
    console.setCursor(24, 8);
    console.printText(cp437("<a> drücken um anzufangen"), PrintEnd::LineEnd);
    console.waitForKey("a");

    console.selectMode(9);
    contestant.name = console.inputText("Ihr Name");
    console.clearScreen();

    std::int16_t firstBoobyBox = 0;
    std::int16_t secondBoobyBox = 0;
    do {
        firstBoobyBox = console.draw(6);
        secondBoobyBox = console.draw(6);
    } while (firstBoobyBox == 0 || secondBoobyBox == 0 || firstBoobyBox == secondBoobyBox);

    std::int16_t currentBox = 1;
    for (std::int16_t offered = 2; offered <= 5; ++offered) {
        currentBox = playStage(state, console, currentBox, offered);
    }

    console.selectMode(1);
    if (currentBox == firstBoobyBox || currentBox == secondBoobyBox) {
        console.setCursor(9, 16);
        console.printText("ZONK!", PrintEnd::LineEnd);
        contestant.winnings = 0;
    } else {
        contestant.winnings = console.draw(5001);
        console.setCursor(9, 7);
        console.printText(cp437("Ihr Gewinn beträgt:"), PrintEnd::SameLine);
        console.printInteger(contestant.winnings, PrintEnd::SameLine);
        console.printText("DM.", PrintEnd::LineEnd);
    }

    console.setCursor(24, 7);
    console.printText(cp437("<w> drücken um fortzusetzen"), PrintEnd::LineEnd);
    console.waitForKey("w");
}

}  // namespace bigdeal
