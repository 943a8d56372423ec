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

TEST(ModeTable, SizesGridsAndTextColours) {
    struct Row {
        ScreenMode mode;
        int width, height, columns, cell, textColour;
    };
    const Row rows[] = {{ScreenMode::Mode1, 320, 200, 40, 8, 3},
                        {ScreenMode::Mode2, 640, 200, 80, 8, 1},
                        {ScreenMode::Mode8, 640, 200, 80, 8, 15},
                        {ScreenMode::Mode9, 640, 350, 80, 14, 15}};
    for (const Row& row : rows) {
        const ModeInfo& info = modeInfo(row.mode);
        EXPECT_EQ(info.widthPixels, row.width);
        EXPECT_EQ(info.heightPixels, row.height);
        EXPECT_EQ(info.columns, row.columns);
        EXPECT_EQ(info.rows, 25);
        EXPECT_EQ(info.cellHeightPixels, row.cell);
        EXPECT_EQ(info.textColour, row.textColour);
        EXPECT_EQ(info.highestColour, row.textColour);
    }
}

}  // namespace
}  // namespace bigdeal
