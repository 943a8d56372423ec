// Palette pictures written as PNG files read back to the same colour numbers and palette at
// every width, the odd ones whose last byte holds one pixel included, and the same picture
// always makes the same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "files/PngWriter.h"
#include "support/PngFiles.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

struct Picture {
    const char* name;
    int width;
    int height;
    int colours;
};

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.name;
}

/// Every colour number of the palette in a pattern that differs between neighbours, so that
/// pixels swapped or shifted within a byte show.
std::vector<std::uint8_t> patternOf(const Picture& picture) {
    std::vector<std::uint8_t> numbers(static_cast<std::size_t>(picture.width * picture.height));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] =
            static_cast<std::uint8_t>((i * 7 + i / 3) % static_cast<std::size_t>(picture.colours));
    }
    return numbers;
}

std::vector<std::uint8_t> paletteOf(const Picture& picture) {
    std::vector<std::uint8_t> palette(static_cast<std::size_t>(picture.colours) * 3);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint8_t>(i * 37 + 5);
    }
    return palette;
}

class PalettePng : public ::testing::TestWithParam<Picture> {};

TEST_P(PalettePng, ReadsBackToTheSameNumbersAndPalette) {
    const Picture& picture = GetParam();
    const std::vector<std::uint8_t> numbers = patternOf(picture);
    const std::vector<std::uint8_t> palette = paletteOf(picture);
    support::TemporaryFolder folder;
    std::string error;
    ASSERT_TRUE(writePalettePng(*OpenFolder::open(folder.path()), "a.png", picture.width,
                                picture.height, numbers, palette, error))
        << error;
    const support::IndexedImage read = support::readIndexedPng(folder.path() / "a.png");
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.width, picture.width);
    EXPECT_EQ(read.height, picture.height);
    EXPECT_EQ(read.palette, palette);
    EXPECT_EQ(read.colours, numbers);
}

TEST_P(PalettePng, TheSamePictureMakesTheSameFile) {
    const Picture& picture = GetParam();
    const std::vector<std::uint8_t> numbers = patternOf(picture);
    const std::vector<std::uint8_t> palette = paletteOf(picture);
    support::TemporaryFolder folder;
    std::string error;
    ASSERT_TRUE(writePalettePng(*OpenFolder::open(folder.path()), "a.png", picture.width,
                                picture.height, numbers, palette, error))
        << error;
    ASSERT_TRUE(writePalettePng(*OpenFolder::open(folder.path()), "b.png", picture.width,
                                picture.height, numbers, palette, error))
        << error;
    EXPECT_EQ(support::readFile(folder.path() / "a.png"),
              support::readFile(folder.path() / "b.png"));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PalettePng,
                         ::testing::Values(Picture{"Screen", 640, 350, 16},
                                           Picture{"OnePixel", 1, 1, 16},
                                           Picture{"OddWidth", 9, 3, 16},
                                           Picture{"WidthBelowEight", 7, 2, 16},
                                           Picture{"TwoColours", 13, 5, 2},
                                           Picture{"MoreThanSixteenColours", 11, 4, 200}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace bigdeal
