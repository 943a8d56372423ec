// The palettes of the modes as colours on the screen.
#include <gtest/gtest.h>

#include "console/ModeInfo.h"

namespace bigdeal {
namespace {

const std::array<Rgb, 16> kStandardColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

TEST(Palette, SixteenColourModesShowTheStandardColours) {
    for (const ScreenMode mode : {ScreenMode::Mode8, ScreenMode::Mode9}) {
        EXPECT_EQ(paletteRgb(modeInfo(mode)), kStandardColours) << static_cast<int>(mode);
    }
}

TEST(Palette, FourAndTwoColourModes) {
    const auto mode1 = paletteRgb(modeInfo(ScreenMode::Mode1));
    EXPECT_EQ(mode1[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(mode1[1], (Rgb{85, 255, 255}));
    EXPECT_EQ(mode1[2], (Rgb{255, 85, 255}));
    EXPECT_EQ(mode1[3], (Rgb{255, 255, 255}));
    const auto mode2 = paletteRgb(modeInfo(ScreenMode::Mode2));
    EXPECT_EQ(mode2[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(mode2[1], (Rgb{255, 255, 255}));
}

TEST(Palette, TheTwoReadingsOfAValueDiffer) {
    // 0x14 is brown as a 6-bit EGA value; in the CGA scheme bit 4 is the intensity.
    EXPECT_EQ(paletteColour(0x14, PaletteReading::Ega), (Rgb{170, 85, 0}));
    EXPECT_EQ(paletteColour(0x14, PaletteReading::Cga), (Rgb{255, 85, 85}));
    EXPECT_EQ(paletteColour(0x06, PaletteReading::Cga), (Rgb{170, 85, 0}));
    EXPECT_EQ(paletteColour(0x06, PaletteReading::Ega), (Rgb{170, 170, 0}));
}

// The sizes themselves are checked where they show: in the headless dumps and the golden games'
// pictures. Here, what holds for every mode: the text grid of 8-pixel-wide cells covers the
// picture exactly, and text is drawn in the highest colour, which shows white.
TEST(ModeTable, TheGridCoversThePictureAndTextIsWhite) {
    for (const ScreenMode mode :
         {ScreenMode::Mode1, ScreenMode::Mode2, ScreenMode::Mode8, ScreenMode::Mode9}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const ModeInfo& info = modeInfo(mode);
        EXPECT_EQ(info.columns * 8, info.widthPixels);
        EXPECT_EQ(info.rows, 25);
        EXPECT_EQ(info.rows * info.cellHeightPixels, info.heightPixels);
        EXPECT_EQ(info.paletteSize, info.highestColour + 1);
        EXPECT_EQ(info.textColour, info.highestColour);
        EXPECT_EQ(paletteRgb(info)[info.textColour], (Rgb{255, 255, 255}));
    }
}

}  // namespace
}  // namespace bigdeal
