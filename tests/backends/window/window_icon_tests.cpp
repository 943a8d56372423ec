// The window's icon: three doors in three colours on black, at any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "backends/window/WindowIcon.h"

namespace bigdeal::window {
namespace {

class WindowIcons : public ::testing::TestWithParam<int> {};

TEST_P(WindowIcons, ShowThreeDoorsOnBlack) {
    const int size = GetParam();
    ArgbPicture icon = windowIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size * size));
    EXPECT_EQ(icon.pixels.front(), 0xff000000u) << "the corner is the black screen";
    // Across the middle row: black, door, black, door, black, door, black.
    std::vector<std::uint32_t> runs;
    for (int x = 0; x < size; ++x) {
        std::uint32_t pixel = icon.pixels[static_cast<std::size_t>((size / 2) * size + x)];
        if (runs.empty() || runs.back() != pixel) {
            runs.push_back(pixel);
        }
    }
    auto doors = std::count_if(runs.begin(), runs.end(),
                               [](std::uint32_t pixel) { return pixel != 0xff000000u; });
    EXPECT_GE(doors, 3);
    EXPECT_GE(std::set<std::uint32_t>(runs.begin(), runs.end()).size(), 4u)
        << "three colours of doors and the black";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowIcons, ::testing::Values(16, 32, 48, 64, 128, 256));

}  // namespace
}  // namespace bigdeal::window
