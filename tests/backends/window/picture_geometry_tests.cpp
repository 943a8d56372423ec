// The 4:3 picture in the window and the whole-number enlargement.
#include <gtest/gtest.h>

#include "backends/window/PictureGeometry.h"

namespace bigdeal::window {
namespace {

struct RectCase {
    int drawableWidth;
    int drawableHeight;
    PixelRect expected;
};

class PictureRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(PictureRects, AreTheLargestCentredFourByThree) {
    const RectCase& c = GetParam();
    EXPECT_EQ(pictureRect(c.drawableWidth, c.drawableHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drawables, PictureRects,
    ::testing::Values(RectCase{640, 480, {0, 0, 640, 480}},        // exactly 4:3, no bars
                      RectCase{1280, 960, {0, 0, 1280, 960}},      // HiDPI drawable of 640×480
                      RectCase{1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
                      RectCase{800, 800, {0, 100, 800, 600}},      // bars above and below
                      RectCase{641, 480, {0, 0, 640, 480}},        // odd bar goes right
                      RectCase{1000, 1, {499, 0, 1, 1}},           // never empty when visible
                      RectCase{0, 480, {0, 0, 0, 0}}));

struct PrescaleCase {
    int framebufferWidth;
    int framebufferHeight;
    int pictureWidth;
    int pictureHeight;
    Prescale expected;
};

class Prescales : public ::testing::TestWithParam<PrescaleCase> {};

TEST_P(Prescales, CoverThePictureWithTheLeastWholeNumbers) {
    const PrescaleCase& c = GetParam();
    EXPECT_EQ(prescaleFor(c.framebufferWidth, c.framebufferHeight, c.pictureWidth, c.pictureHeight),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Prescales,
    ::testing::Values(PrescaleCase{320, 200, 640, 480, {2, 3}},  // mode 1
                      PrescaleCase{640, 200, 640, 480, {1, 3}},  // modes 2 and 8
                      PrescaleCase{640, 350, 640, 480, {1, 2}},  // mode 9
                      PrescaleCase{640, 350, 1280, 960, {2, 3}},
                      PrescaleCase{320, 200, 1280, 800, {4, 4}},  // exact: no smoothing left
                      PrescaleCase{640, 350, 320, 240, {1, 1}},   // smaller than the screen
                      PrescaleCase{640, 350, 0, 0, {1, 1}}));

}  // namespace
}  // namespace bigdeal::window
