// The display modes of the machine and what each one is: size, colours, text grid, palette.
#pragma once

#include <array>
#include <cstdint>

#include "host/Frame.h"

namespace bigdeal {

/// A display mode by its number; StartupText is the 80 × 25 character screen in force before
/// the first mode selection and after the end.
enum class ScreenMode : int {
    StartupText = 0,
    Mode1 = 1,
    Mode2 = 2,
    Mode8 = 8,
    Mode9 = 9,
};

/// How a mode's palette values are read.
enum class PaletteReading {
    Cga,  ///< 200-line modes: bits 2,1,0 two thirds of red, green, blue; bit 4 one third of all
    Ega,  ///< 350-line mode: bits 2,1,0 two thirds, bits 5,4,3 one third of red, green, blue
};

/// One row of the fixed mode table.
struct ModeInfo {
    ScreenMode mode = ScreenMode::StartupText;
    int widthPixels = 0;
    int heightPixels = 0;
    std::uint8_t highestColour = 0;
    int columns = 0;
    int rows = 0;
    int cellHeightPixels = 0;
    std::uint8_t textColour = 0;
    int paletteSize = 0;
    std::array<std::uint8_t, 16> paletteValues{};
    PaletteReading paletteReading = PaletteReading::Cga;
};

/// The table row of a mode.
const ModeInfo& modeInfo(ScreenMode mode);

/// True for the numbers of the four graphics modes: 1, 2, 8 and 9.
bool isGraphicsModeNumber(int number);

/// The colour that a palette value shows, read as the mode reads it.
Rgb paletteColour(std::uint8_t value, PaletteReading reading);

/// The mode's default palette as colours; entries past its colour count are black.
std::array<Rgb, 16> paletteRgb(const ModeInfo& info);

}  // namespace bigdeal
