// The console's frame as RGB, and its sharp enlargement for screenshots: pixels repeated, and
// only the edges between two colours blended.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "backends/window/Picture.h"

namespace bigdeal::window {
namespace {

/// A frame of the given size whose colour numbers come from `colour(x, y)`.
struct FrameFixture {
    std::vector<std::uint8_t> pixels;
    Frame frame;

    // The size must match what `colour` is written for: it is called once per pixel, row by row,
    // and its result is stored at y * width + x.
    FrameFixture(int mode, int width, int height, auto colour) {
        pixels.resize(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<std::size_t>(y * width + x)] = colour(x, y);
            }
        }
        frame.modeNumber = mode;
        frame.widthPixels = width;
        frame.heightPixels = height;
        frame.pixels = pixels;
        // Entry i is (17 i, 255 - 17 i, 7), so entries 0 to 15 all differ and 15 reaches 255
        // exactly. Blue is 7 throughout, so no entry is pure black and a blank picture cannot come
        // from a palette lookup.
        for (std::size_t i = 0; i < frame.palette.size(); ++i) {
            auto level = static_cast<std::uint8_t>(i * 17);
            frame.palette[i] = {level, static_cast<std::uint8_t>(255 - level), 7};
        }
    }
};

// Rows follow each other without padding, three bytes to a pixel. There is no range check, so x
// and y must lie inside the picture.
std::array<std::uint8_t, 3> pixelAt(const RgbPicture& picture, int x, int y) {
    auto index = 3 * static_cast<std::size_t>(y * picture.width + x);
    return {picture.rgb[index], picture.rgb[index + 1], picture.rgb[index + 2]};
}

TEST(PictureOfFrame, LooksUpEachColourNumberInThePalette) {
    // The eight pixels get the colour numbers 0 to 7. The last, at (3, 1), is 3 + 4 = 7, which the
    // palette turns into red 7 * 17 = 119 and green 255 - 119 = 136.
    FrameFixture fixture(9, 4, 2,
                         [](int x, int y) { return static_cast<std::uint8_t>(x + 4 * y); });
    RgbPicture picture = rgbOf(argbPictureOf(fixture.frame));
    ASSERT_EQ(picture.width, 4);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(pixelAt(picture, 0, 0), (std::array<std::uint8_t, 3>{0, 255, 7}));
    EXPECT_EQ(pixelAt(picture, 3, 1), (std::array<std::uint8_t, 3>{119, 136, 7}));
}

TEST(PictureOfFrame, TheStartUpTextModeIsBlank) {
    // Every pixel has colour 15, which the palette makes (255, 0, 7). All bytes being 0 therefore
    // shows that mode 0 ignores the pixels, while the size is still the frame's.
    FrameFixture fixture(0, 640, 350, [](int, int) { return std::uint8_t{15}; });
    RgbPicture picture = rgbOf(argbPictureOf(fixture.frame));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 350);
    EXPECT_TRUE(std::all_of(picture.rgb.begin(), picture.rgb.end(),
                            [](std::uint8_t value) { return value == 0; }));
}

TEST(PictureOfFrame, AFrameWithoutPixelsIsABlankScreen) {
    Frame frame;
    frame.modeNumber = 9;
    frame.widthPixels = 640;
    frame.heightPixels = 350;  // but no pixels to go with the size
    RgbPicture picture = rgbOf(argbPictureOf(frame));
    // The size of the blank screen is left open here; the bytes only have to agree with whatever
    // width and height the picture reports.
    EXPECT_EQ(picture.rgb.size(), 3u * static_cast<std::size_t>(picture.width * picture.height));
    EXPECT_GT(picture.width, 0);
    EXPECT_TRUE(std::all_of(picture.rgb.begin(), picture.rgb.end(),
                            [](std::uint8_t value) { return value == 0; }));
}

/// Stripes one pixel wide: every pixel has neighbours of the other colour.
RgbPicture stripes(int width, int height) {
    // Colour 15 goes where x + y is odd, so the colours alternate down the columns as well as
    // along the rows, and blending in either direction would show.
    FrameFixture fixture(9, width, height, [](int x, int y) {
        return static_cast<std::uint8_t>((x + y) % 2 ? 15 : 0);
    });
    return rgbOf(argbPictureOf(fixture.frame));
}

TEST(EnlargeInto, RepeatsEachPixelAlongItsRowAndEachRowAndLeavesThePaddingAlone) {
    struct Case {
        Prescale by;
        std::size_t padding;  ///< pixels after each row of the enlargement
    };
    ArgbPicture picture;
    picture.width = 3;
    picture.height = 2;
    // Six different values, so a pixel taken from the wrong row or column is noticed.
    picture.pixels = {1, 2, 3, 4, 5, 6};
    for (const Case& enlargement : {Case{{1, 1}, 0}, Case{{2, 3}, 0}, Case{{3, 2}, 5}}) {
        const Prescale by = enlargement.by;
        SCOPED_TRACE(::testing::Message() << by.x << " x " << by.y);
        const std::size_t width = 3 * static_cast<std::size_t>(by.x);
        // The pitch counts pixels, not bytes, and includes the padding: 3 × 2 with a padding of 5
        // gives rows of 9 pixels at a pitch of 14.
        const std::size_t pitch = width + enlargement.padding;
        const std::size_t height = 2 * static_cast<std::size_t>(by.y);
        // 99 is not among the source's values, so it marks each place that must stay unwritten.
        std::vector<std::uint32_t> rows(pitch * height, 99);
        enlargeInto(picture, by, rows.data(), pitch);
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < pitch; ++x) {
                // Whole-number division leads back to the source pixel. Enlarged 2 × 3, the output
                // pixel (3, 4) comes from row 4 / 3 = 1 and column 3 / 2 = 1, index 4, value 5.
                const std::uint32_t expected =
                    x < width ? picture.pixels[y / static_cast<std::size_t>(by.y) * 3 +
                                               x / static_cast<std::size_t>(by.x)]
                              : 99;
                ASSERT_EQ(rows[y * pitch + x], expected) << x << "," << y;
            }
        }
    }
}

TEST(SharpScale, AWholeNumberEnlargementRepeatsPixelsWithoutBlending) {
    RgbPicture source = stripes(32, 20);
    RgbPicture scaled = sharpScale(source, 128, 60);  // 4 × 3
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Exact equality leaves no room for rounding: each source pixel must fill its whole 4
            // × 3 block.
            ASSERT_EQ(pixelAt(scaled, x, y), pixelAt(source, x / 4, y / 3)) << x << "," << y;
        }
    }
}

TEST(SharpScale, AnUnevenEnlargementBlendsOnlyAtTheEdges) {
    // 200 rows to 480 is 2.4 times: rows are prescaled 3 times and smoothed down by 0.8, so
    // each output row is either a source row or a blend of two neighbouring source rows.
    FrameFixture fixture(1, 4, 200,
                         [](int, int y) { return static_cast<std::uint8_t>(y % 4 < 2 ? 0 : 15); });
    RgbPicture source = rgbOf(argbPictureOf(fixture.frame));
    // The width stays at 4, so only the rows are scaled, and column 0 can stand for the others.
    RgbPicture scaled = sharpScale(source, 4, 480);
    // Counts the output rows that have one of the two source colours unmixed. The 200 source rows
    // form 100 runs; with at most one blended row each, 380 of 480 remain, above the 360 asked for
    // below.
    int pure = 0;
    for (int y = 0; y < 480; ++y) {
        auto value = pixelAt(scaled, 0, y);
        auto dark = pixelAt(source, 0, 0);
        auto light = pixelAt(source, 0, 2);
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // The order of the two colours depends on the channel: row 0 has the lower red but the
            // higher green. Blue is 7 in both, so there the bounds allow nothing but 7.
            auto low = std::min(dark[channel], light[channel]);
            auto high = std::max(dark[channel], light[channel]);
            ASSERT_GE(value[channel], low);
            ASSERT_LE(value[channel], high);
        }
        // The comparison covers all three channels at once and adds 1 when it holds.
        pure += value == dark || value == light;
    }
    // Runs of two source rows give 4.8 output rows, of which at most one is blended.
    EXPECT_GE(pure, 480 * 3 / 4);
}

TEST(SharpScale, ShrinkingBelowTheSourceStillFillsTheTarget) {
    // Both directions shrink, the width to a half and the height from 350 to 240. Only the size is
    // checked, since the colours of such fine stripes have to mix.
    RgbPicture scaled = sharpScale(stripes(640, 350), 320, 240);
    EXPECT_EQ(scaled.width, 320);
    EXPECT_EQ(scaled.height, 240);
    EXPECT_EQ(scaled.rgb.size(), 320u * 240u * 3u);
}

}  // namespace
}  // namespace bigdeal::window
