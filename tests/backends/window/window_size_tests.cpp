// The window's first, smallest and largest size, and the size screenshots are saved at.
#include <gtest/gtest.h>

#include "backends/window/WindowSize.h"

namespace bigdeal::window {
namespace {

// Checks the window's size arithmetic on plain numbers, without opening a window. Each of the four
// groups pairs a table of cases with one parameterized test that makes a single call and compares
// the result exactly, so a change in rounding by one pixel shows up. The groups share no state and
// can run in any order.
struct FirstCase {
    const char* name;
    PixelSize usableArea;
    PixelSize expected;
};

class FirstWindowSizes : public ::testing::TestWithParam<FirstCase> {};

TEST_P(FirstWindowSizes, AreTheLargestFourByThreeInNineTenthsOrANearlyAsLargeMultiple) {
    EXPECT_EQ(firstWindowSize(GetParam().usableArea), GetParam().expected);
}

// Worked through for 1920 × 1054: nine tenths of the height is 948.6, cut to 948, and 948 × 4 / 3
// gives a width of 1264, well inside nine tenths of 1920. With 1080 rows the limit is 1296 × 972,
// and the slightly smaller 1280 × 960 is expected because it is exactly twice 640 × 480. Nine
// tenths of 640 × 480 would be 576 × 432, so there the lower bound wins over the share.
INSTANTIATE_TEST_SUITE_P(
    UsableAreas, FirstWindowSizes,
    ::testing::Values(
        // The most common monitor with a panel: twice 640 × 480 would not fit.
        FirstCase{"FullHdWithIcewmsPanel", {1920, 1054}, {1264, 948}},
        FirstCase{"FullHdWithFluxboxsPanel", {1920, 1060}, {1272, 954}},
        FirstCase{"FullHdWithoutAPanel", {1920, 1080}, {1280, 960}},  // 1296 × 972 fits
        FirstCase{"WuxgaWithoutAPanel", {1920, 1200}, {1280, 960}},   // an eighth below 1440
        FirstCase{"QhdWithAPanel", {2560, 1400}, {1680, 1260}},       // 1280 is far smaller
        FirstCase{"UhdWithAPanel", {3840, 2120}, {2544, 1908}},       // 2560 × 1920 too tall
        FirstCase{"UhdWithoutAPanel", {3840, 2160}, {2560, 1920}},    // 2592 × 1944 fits
        FirstCase{"LaptopWithAPanel", {1366, 740}, {888, 666}},
        FirstCase{"WideMonitor", {3440, 1400}, {1680, 1260}},  // the height decides
        FirstCase{"TallMonitor", {1080, 1890}, {972, 729}},    // the width decides
        FirstCase{"ExactlyThreeTimesInNineTenths", {2134, 1600}, {1920, 1440}},
        FirstCase{"NotBelow640By480", {640, 480}, {640, 480}},
        FirstCase{"NoAreaKnown", {0, 0}, {640, 480}}),
    [](const ::testing::TestParamInfo<FirstCase>& param) { return param.param.name; });

struct MaximumCase {
    const char* name;
    std::vector<PixelSize> desktops;
    PixelSize expected;
};

class MaximumWindowSizes : public ::testing::TestWithParam<MaximumCase> {};

TEST_P(MaximumWindowSizes, AreTheLargestDesktopAlongEachAxis) {
    EXPECT_EQ(maximumWindowSize(GetParam().desktops), GetParam().expected);
}

// Width and height may come from different desktops: 2560 from the wide one and 1920 from the tall
// one make a size that neither has. A desktop below the minimum window size still yields 320 ×
// 240, so the maximum never falls under the minimum here, and an empty list yields a fixed size.
INSTANTIATE_TEST_SUITE_P(
    Desktops, MaximumWindowSizes,
    ::testing::Values(MaximumCase{"One", {{1920, 1200}}, {1920, 1200}},
                      MaximumCase{"WideBesideTall", {{2560, 1080}, {1200, 1920}}, {2560, 1920}},
                      MaximumCase{"TinyDesktop", {{200, 100}}, {320, 240}},
                      MaximumCase{"NoneKnown", {}, {5120, 3840}}),
    [](const ::testing::TestParamInfo<MaximumCase>& param) { return param.param.name; });

struct LimitCase {
    PixelSize size;
    PixelSize expected;
};

class WindowSizeLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(WindowSizeLimits, HoldEachAxisOnItsOwn) {
    EXPECT_EQ(withinLimits(GetParam().size, kMinimumWindowSize, {1920, 1200}), GetParam().expected);
}

// The limits are inclusive, as the unchanged 320 × 1200 shows, and the 4:3 shape is not kept: 100
// × 32767 is raised in width and cut in height. Without a name generator these cases are numbered
// by position, so reordering them renames the tests.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeLimits,
                         ::testing::Values(LimitCase{{200, 100}, {320, 240}},
                                           LimitCase{{1000, 100}, {1000, 240}},
                                           LimitCase{{32767, 32767}, {1920, 1200}},
                                           LimitCase{{100, 32767}, {320, 1200}},
                                           LimitCase{{320, 1200}, {320, 1200}}));

struct ShotCase {
    int pictureWidth;
    int modeWidth;
    PixelSize expected;
};

class WindowScreenshotSizes : public ::testing::TestWithParam<ShotCase> {};

TEST_P(WindowScreenshotSizes, AreFourByThreeAndAtMostFourTimesTheMode) {
    const ShotCase& c = GetParam();
    EXPECT_EQ(screenshotSize(c.pictureWidth, c.modeWidth), c.expected);
}

// The width is held between one and four times the mode's width, then made a multiple of four so
// that the height is whole: 1001 becomes 1000, and 1000 × 3 / 4 is 750.
INSTANTIATE_TEST_SUITE_P(Pictures, WindowScreenshotSizes,
                         ::testing::Values(ShotCase{1280, 640, {1280, 960}},    // as shown
                                           ShotCase{300, 640, {640, 480}},      // a tiny window
                                           ShotCase{0, 640, {640, 480}},        // a hidden one
                                           ShotCase{16000, 640, {2560, 1920}},  // a huge one
                                           ShotCase{16000, 320, {1280, 960}},   // 40 columns
                                           ShotCase{1001, 640, {1000, 750}}));  // whole 4:3

}  // namespace
}  // namespace bigdeal::window
