/*
 * Holds the fixed table of display modes and turns palette values into RGB colours. A caller gets
 * a table row from modeInfo; the console keeps a pointer to that row while the mode is in force
 * and takes its sizes from there. For a frame, paletteRgb walks the row's palette values and has
 * paletteColour decode each one by the row's reading. The rows are constants, so nothing here
 * changes at run time.
 */
#include "console/ModeInfo.h"

namespace bigdeal {

namespace {

// The 16 standard colours as 6-bit EGA palette values, and as CGA-scheme values.
constexpr std::array<std::uint8_t, 16> kEgaStandardColours = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
// The upper eight are the lower eight with bit 4 set: colour 9 is 0x11, where the EGA table has
// 0x39.
constexpr std::array<std::uint8_t, 16> kCgaStandardColours = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};

// In each row the grid fills the screen exactly: columns × 8 is the width and rows × cell height
// the height, here 40 × 8 = 320 and 25 × 8 = 200. Character drawing and scrolling compute pixel
// positions from these numbers, so they must change together. The palette size is the highest
// colour plus one.
constexpr ModeInfo kMode1{.mode = ScreenMode::Mode1,
                          .widthPixels = 320,
                          .heightPixels = 200,
                          .highestColour = 3,
                          .columns = 40,
                          .rows = 25,
                          .cellHeightPixels = 8,
                          .textColour = 3,
                          .paletteSize = 4,
                          .paletteValues = {0x00, 0x3B, 0x3D, 0x3F},
                          .paletteReading = PaletteReading::Cga};
constexpr ModeInfo kMode2{.mode = ScreenMode::Mode2,
                          .widthPixels = 640,
                          .heightPixels = 200,
                          .highestColour = 1,
                          .columns = 80,
                          .rows = 25,
                          .cellHeightPixels = 8,
                          .textColour = 1,
                          .paletteSize = 2,
                          .paletteValues = {0x00, 0x3F},
                          .paletteReading = PaletteReading::Cga};
constexpr ModeInfo kMode8{.mode = ScreenMode::Mode8,
                          .widthPixels = 640,
                          .heightPixels = 200,
                          .highestColour = 15,
                          .columns = 80,
                          .rows = 25,
                          .cellHeightPixels = 8,
                          .textColour = 15,
                          .paletteSize = 16,
                          .paletteValues = kCgaStandardColours,
                          .paletteReading = PaletteReading::Cga};
constexpr ModeInfo kMode9{.mode = ScreenMode::Mode9,
                          .widthPixels = 640,
                          .heightPixels = 350,
                          .highestColour = 15,
                          .columns = 80,
                          .rows = 25,
                          .cellHeightPixels = 14,
                          .textColour = 15,
                          .paletteSize = 16,
                          .paletteValues = kEgaStandardColours,
                          .paletteReading = PaletteReading::Ega};
// The start-up text mode is kept as an 80 × 25 screen of 8 × 14 cells in light grey, so that
// text printed there (a run-time error report) follows the same rules as in the other modes.
constexpr ModeInfo kStartupText{.mode = ScreenMode::StartupText,
                                .widthPixels = 640,
                                .heightPixels = 350,
                                .highestColour = 15,
                                .columns = 80,
                                .rows = 25,
                                .cellHeightPixels = 14,
                                .textColour = 7,
                                .paletteSize = 16,
                                .paletteValues = kEgaStandardColours,
                                .paletteReading = PaletteReading::Ega};

// The two add up to 255, so a channel with both parts is at full strength and still fits a byte.
constexpr std::uint8_t kTwoThirds = 170;
constexpr std::uint8_t kOneThird = 85;

}  // namespace

// The reference is to a constant of static lifetime, so callers may keep its address. A value that
// matches no case gets the start-up text row.
const ModeInfo& modeInfo(ScreenMode mode) {
    switch (mode) {
        case ScreenMode::Mode1:
            return kMode1;
        case ScreenMode::Mode2:
            return kMode2;
        case ScreenMode::Mode8:
            return kMode8;
        case ScreenMode::Mode9:
            return kMode9;
        case ScreenMode::StartupText:
            break;
    }
    return kStartupText;
}

// Number 0 is refused, so a caller that checks here before casting cannot select the start-up text
// screen.
bool isGraphicsModeNumber(int number) {
    return number == 1 || number == 2 || number == 8 || number == 9;
}

Rgb paletteColour(std::uint8_t value, PaletteReading reading) {
    auto channel = [value, reading](int strongBit, int weakBit) {
        int level = (value >> strongBit & 1) ? kTwoThirds : 0;
        // The weak bit counts only in the EGA reading; bits 3 and 5 of a CGA value have no effect.
        if (reading == PaletteReading::Ega && (value >> weakBit & 1)) {
            level += kOneThird;
        }
        return level;
    };
    // EGA value 0x14 has bits 4 and 2 set: red 170, green 85, blue 0, which is brown.
    int red = channel(2, 5);
    int green = channel(1, 4);
    int blue = channel(0, 3);
    if (reading == PaletteReading::Cga) {
        // Value 0x3B starts as 0, 170, 170, and bit 4 lifts it to 85, 255, 255.
        if (value & 0x10) {
            red += kOneThird;
            green += kOneThird;
            blue += kOneThird;
        }
        // The CGA monitor shows dark yellow as brown: green drops to one third.
        if ((value & 0x17) == 0x06) {
            // The mask includes bit 4, so bright yellow, 0x16, keeps its 255, 255, 85.
            green = kOneThird;
        }
    }
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
            static_cast<std::uint8_t>(blue)};
}

std::array<Rgb, 16> paletteRgb(const ModeInfo& info) {
    std::array<Rgb, 16> colours{};
    // Stops at the mode's own colour count, 4 in mode 1.
    for (int i = 0; i < info.paletteSize; ++i) {
        colours[static_cast<std::size_t>(i)] =
            paletteColour(info.paletteValues[static_cast<std::size_t>(i)], info.paletteReading);
    }
    return colours;
}

}  // namespace bigdeal
