// The first half of the final: the door screen, the prizes hidden behind the doors, and the
// two finalists' choices after the audience calls.
#include <cstdint>

#include "console/Numbers.h"
#include "show/Show.h"

namespace bigdeal {

namespace {

/// One door with its slats and the sign above it, in pixels and colours of mode 8. The slat
/// columns are given for a slat counter of 0.
struct Door {
    std::int16_t left;
    std::int16_t right;
    int colour;
    std::int16_t fillX;
    float slatLeft;
    float slatRight;
    float slatFillX;
    int slatColour;
    std::int16_t signLeft;
    std::int16_t signRight;
    std::int16_t signFillX;
    std::int16_t signFillY;
    const char* label;
    int labelColumn;
};

constexpr std::int16_t kDoorTop = 50;
constexpr std::int16_t kDoorBottom = 170;
constexpr std::int16_t kSignTop = 20;
constexpr std::int16_t kSignBottom = 49;
constexpr int kLabelRow = 5;

constexpr Door kDoors[] = {
    {30, 200, 4, 31, 27, 30, 28, 12, 20, 210, 21, 21, "TOR 1", 13},
    {230, 400, 1, 231, 227, 230, 228, 9, 220, 410, 230, 31, "TOR 2", 38},
    {430, 600, 2, 440, 427, 430, 428, 10, 420, 610, 440, 30, "TOR 3", 63},
};

void drawDoor(Console& console, const Door& door) {
    console.drawBox({door.left, kDoorTop}, {door.right, kDoorBottom}, door.colour);
    console.floodFill({door.fillX, static_cast<std::int16_t>(kDoorTop + 1)}, door.colour,
                      door.colour);
    countingLoop(10, 160, 10, [&](float t) {
        console.drawBox({door.slatLeft + t, float{kDoorTop}},
                        {door.slatRight + t, float{kDoorBottom}}, door.slatColour);
        console.floodFill({door.slatFillX + t, float{kDoorTop + 1}}, door.slatColour,
                          door.slatColour);
    });
    console.drawBox({door.signLeft, kSignTop}, {door.signRight, kSignBottom}, 0);
    console.floodFill({door.signFillX, door.signFillY}, 0, 0);
    console.setCursor(kLabelRow, door.labelColumn);
    console.printText(door.label, PrintEnd::LineEnd);
}

void drawDoorScreen(Console& console) {
    console.clearScreen();
    console.selectMode(8);
    // The screen is blank, so the fill meets no white pixel and whitens all of it.
    console.floodFill({std::int16_t{1}, std::int16_t{1}}, 15);
    for (const Door& door : kDoors) {
        drawDoor(console, door);
    }
}

/// The audience call in row 1 and the question to the finalist in row 23; the answer.
std::int16_t askForDoor(Console& console, std::int16_t call, const Text& name) {
    console.setCursor(1, 1);
    console.printText("Publikum :  '", PrintEnd::SameLine);
    console.printInteger(call, PrintEnd::SameLine);
    console.printText("!'", PrintEnd::LineEnd);
    console.setCursor(23, 1);
    console.printText("Welches Tor nehmen Sie, ", PrintEnd::SameLine);
    console.printText(name, PrintEnd::SameLine);
    return console.inputInteger("");
}

bool namesDoor(std::int16_t answer) {
    return answer >= 1 && answer <= 3;
}

}  // namespace

void placePrizes(ShowState& state, Console& console) {
    PrizeTable<std::int16_t>& door = state.prizeDoor;
    do {
        for (const DoorPrize prize : kDoorPrizes) {
            door[prize] = console.draw(4);
        }
    } while (door[DoorPrize::BoobyPrize] == 0 || door[DoorPrize::Trip] == 0 ||
             door[DoorPrize::Cash] == 0 || door[DoorPrize::BoobyPrize] == door[DoorPrize::Trip] ||
             door[DoorPrize::BoobyPrize] == door[DoorPrize::Cash] ||
             door[DoorPrize::Trip] == door[DoorPrize::Cash]);
}

void playFinalDoors(ShowState& state, Console& console) {
    drawDoorScreen(console);
    placePrizes(state, console);

    do {
        do {
            state.audienceHint = console.draw(4);
        } while (state.audienceHint == 0);
        state.finalistDoor[1] = askForDoor(console, state.audienceHint, state.finalistName[1]);
    } while (!namesDoor(state.finalistDoor[1]));

    // The second finalist hears one of the two doors not called for the first.
    do {
        std::int16_t call = 0;
        do {
            call = console.draw(4);
        } while (call == 0 || call == state.audienceHint);
        state.finalistDoor[2] = askForDoor(console, call, state.finalistName[2]);
    } while (!namesDoor(state.finalistDoor[2]) || state.finalistDoor[2] == state.finalistDoor[1]);
}

}  // namespace bigdeal
