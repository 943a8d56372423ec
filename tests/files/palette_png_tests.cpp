// Palette pictures written as PNG files read back to the same colour numbers and palette at
// every width, the odd ones whose last byte holds one pixel included, with few repeats and
// with long runs and rows like the one above, and the same picture always makes the same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "files/PalettePngFile.h"
#include "support/PngFiles.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

/// How the colour numbers are laid out.
enum class Layout {
    /// Differing between neighbours, so that pixels swapped or shifted within a byte show.
    Mixed,
    /// One colour throughout: runs far longer than one match.
    OneColour,
    /// Bands of rows of one colour crossed by a column of another: runs, rows like the one
    /// above and the edges between them, as on the show's screens.
    Bands,
};

struct Picture {
    const char* name;
    int width;
    int height;
    int colours;
    Layout layout = Layout::Mixed;
};

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.name;
}

std::vector<std::uint8_t> patternOf(const Picture& picture) {
    const auto width = static_cast<std::size_t>(picture.width);
    const auto colours = static_cast<std::size_t>(picture.colours);
    std::vector<std::uint8_t> numbers(width * static_cast<std::size_t>(picture.height));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::size_t x = i % width;
        const std::size_t y = i / width;
        switch (picture.layout) {
            case Layout::Mixed:
                numbers[i] = static_cast<std::uint8_t>((i * 7 + i / 3) % colours);
                break;
            case Layout::OneColour:
                numbers[i] = static_cast<std::uint8_t>(colours - 1);
                break;
            case Layout::Bands:
                numbers[i] = static_cast<std::uint8_t>((y / 5 + (x / 3 == 33 ? 1 : 0)) % colours);
                break;
        }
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

INSTANTIATE_TEST_SUITE_P(
    Pictures, PalettePng,
    ::testing::Values(Picture{"Screen", 640, 350, 16}, Picture{"OnePixel", 1, 1, 16},
                      Picture{"OddWidth", 9, 3, 16}, Picture{"WidthBelowEight", 7, 2, 16},
                      Picture{"WidthPastThirtyTwo", 45, 3, 16}, Picture{"TwoColours", 13, 5, 2},
                      Picture{"MoreThanSixteenColours", 11, 4, 200},
                      Picture{"OneColour", 640, 350, 16, Layout::OneColour},
                      Picture{"Bands", 641, 40, 16, Layout::Bands},
                      Picture{"BandsOfEightBitRows", 300, 40, 200, Layout::Bands},
                      Picture{"RowsFartherBackThanTheWindow", 33000, 12, 200, Layout::Bands}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace bigdeal
