// The window tests' comparison must pass a faithful scaling and catch a wrong one.
#include <gtest/gtest.h>

#include "PictureMatch.h"

namespace bigdeal::support {
namespace {

/// A checkerboard of 4 × 4 blocks with a white dot, at the size of mode 1.
RgbPicture modeOnePicture() {
    RgbPicture picture{320, 200, std::vector<std::uint8_t>(320 * 200 * 3)};
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Only red varies, between 85 and 255; green stays 85 and blue 255. Pixel (4, 0) gives
            // 1 + 0, an odd sum, so its red is 255; (4, 4) gives 2 and red 85.
            std::uint8_t value = ((x / 4 + y / 4) % 2) != 0 ? 255 : 85;
            std::size_t at = 3 * static_cast<std::size_t>(y * 320 + x);
            picture.rgb[at] = value;
            picture.rgb[at + 1] = 85;
            picture.rgb[at + 2] = 255;
        }
    }
    return picture;
}

/// The picture as a window of this size shows it, with black bars.
RgbPicture inWindow(const RgbPicture& picture, int width, int height, int shiftX = 0) {
    // The vector starts as zeros, so whatever the copy below does not reach stays black and forms
    // the bars.
    RgbPicture window{width, height, std::vector<std::uint8_t>(3 * std::size_t(width * height))};
    // For 1000 × 600 this is min(1000, 800) = 800 by 600, which leaves 100 black columns on either
    // side.
    int pictureWidth = std::min(width, height * 4 / 3);
    int pictureHeight = pictureWidth * 3 / 4;
    RgbPicture scaled = window::sharpScale(picture, pictureWidth, pictureHeight);
    int left = (width - pictureWidth) / 2 + shiftX;
    int top = (height - pictureHeight) / 2;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            // A shifted picture can pass the window's side; without this check its columns would
            // land in a neighbouring row.
            if (left + x < 0 || left + x >= width) {
                continue;
            }
            for (std::size_t c = 0; c < 3; ++c) {
                window.rgb[3 * std::size_t((top + y) * width + left + x) + c] =
                    scaled.rgb[3 * std::size_t(y * pictureWidth + x) + c];
            }
        }
    }
    return window;
}

TEST(PictureMatch, PassesTheSharpScalingAtWholeAndUnevenSizes) {
    RgbPicture picture = modeOnePicture();
    EXPECT_EQ(differenceFromScaled(picture, inWindow(picture, 1280, 960)), "");
    EXPECT_EQ(differenceFromScaled(picture, inWindow(picture, 640, 480)), "");
    EXPECT_EQ(differenceFromScaled(picture, inWindow(picture, 1000, 600)), "");
}

TEST(PictureMatch, CatchesAPictureShiftedByOneSourcePixel) {
    RgbPicture picture = modeOnePicture();
    // 1280 columns for 320 make a source pixel 4 wide, hence the shift of 4.
    EXPECT_NE(differenceFromScaled(picture, inWindow(picture, 1280, 960, 4)), "");
}

TEST(PictureMatch, CatchesOneWrongPixelInAnEvenArea) {
    RgbPicture picture = modeOnePicture();
    RgbPicture window = inWindow(picture, 1280, 960);
    // Column 650 and row 492 fall in source pixel (162, 102), whose red is 255; flipping 0x40
    // makes it 191.
    window.rgb[3 * std::size_t(492 * 1280 + 650)] ^= 0x40;  // amid a block of 16 × 19
    EXPECT_NE(differenceFromScaled(picture, window), "");
}

TEST(PictureMatch, CatchesAPictureWithoutBars) {
    RgbPicture picture = modeOnePicture();
    // The same window size passes in the first test, so only the missing bars can make the
    // difference.
    RgbPicture stretched = window::sharpScale(picture, 1000, 600);
    EXPECT_NE(differenceFromScaled(picture, stretched), "");
}

}  // namespace
}  // namespace bigdeal::support
