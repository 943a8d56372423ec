// The frame painted into a reused picture: only what differs from the picture before is
// repainted, and the rectangle around it is what the picture reports as changed.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "backends/shared/FramePicture.h"

namespace bigdeal {
namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 8;

/// A mode 9 frame of kWidth × kHeight of colour 1 on a palette of distinct colours.
struct FrameFixture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight, 1);
    Frame frame;

    FrameFixture() {
        frame.modeNumber = 9;
        frame.widthPixels = kWidth;
        frame.heightPixels = kHeight;
        for (std::size_t i = 0; i < frame.palette.size(); ++i) {
            frame.palette[i] = {static_cast<std::uint8_t>(i * 16), 0, 0};
        }
        refresh();
    }
    void set(int x, int y, std::uint8_t colour) {
        pixels[static_cast<std::size_t>(y * kWidth + x)] = colour;
    }
    void refresh() { frame.pixels = pixels; }
};

/// The picture as a fresh one would be painted from the same frame.
std::vector<std::uint32_t> paintedAfresh(const Frame& frame) {
    FramePicture fresh;
    paintFramePicture(frame, PixelOrder::Rgba, fresh);
    return fresh.pixels;
}

TEST(PaintFramePicture, ReportsTheRectangleAroundWhatChangedAndPaintsAsAFreshPictureWould) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> pixels;  ///< x, y, colour set before the second painting
        PixelRect changed;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"one pixel", {{3, 2, 5}}, {3, 2, 1, 1}},
        {"the corners", {{0, 0, 2}, {kWidth - 1, kHeight - 1, 2}}, {0, 0, kWidth, kHeight}},
        {"two pixels on different rows", {{9, 1, 2}, {4, 6, 3}}, {4, 1, 6, 6}},
        {"a pixel set to its colour again", {{5, 5, 1}}, {}},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        FrameFixture fixture;
        FramePicture picture;
        paintFramePicture(fixture.frame, PixelOrder::Rgba, picture);
        EXPECT_EQ(picture.changed, (PixelRect{0, 0, kWidth, kHeight}));
        for (const auto& [x, y, colour] : change.pixels) {
            fixture.set(x, y, static_cast<std::uint8_t>(colour));
        }
        fixture.refresh();
        paintFramePicture(fixture.frame, PixelOrder::Rgba, picture);
        EXPECT_EQ(picture.changed, change.changed);
        EXPECT_EQ(picture.pixels, paintedAfresh(fixture.frame));
    }
}

TEST(PaintFramePicture, ChangesAllOfThePictureWithItsPaletteSizeOrTheBlankTextMode) {
    FrameFixture fixture;
    FramePicture picture;
    paintFramePicture(fixture.frame, PixelOrder::Rgba, picture);

    fixture.frame.palette[1] = {1, 2, 3};
    paintFramePicture(fixture.frame, PixelOrder::Rgba, picture);
    EXPECT_EQ(picture.changed, (PixelRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(picture.pixels, paintedAfresh(fixture.frame));

    fixture.frame.widthPixels = kWidth / 2;
    paintFramePicture(fixture.frame, PixelOrder::Rgba, picture);
    EXPECT_EQ(picture.changed, (PixelRect{0, 0, kWidth / 2, kHeight}));
    EXPECT_EQ(picture.pixels, paintedAfresh(fixture.frame));

    Frame text;
    paintFramePicture(text, PixelOrder::Rgba, picture);
    EXPECT_EQ(picture.changed, (PixelRect{0, 0, 640, 350}));
    paintFramePicture(text, PixelOrder::Rgba, picture);
    EXPECT_EQ(picture.changed, PixelRect{});

    // Back from the blank screen, of the same size, every pixel is painted again.
    fixture.frame.widthPixels = 640;
    fixture.frame.heightPixels = 350;
    fixture.pixels.assign(640 * 350, 0);
    fixture.refresh();
    paintFramePicture(fixture.frame, PixelOrder::Rgba, picture);
    EXPECT_EQ(picture.changed, (PixelRect{0, 0, 640, 350}));
    EXPECT_EQ(picture.pixels, paintedAfresh(fixture.frame));
}

}  // namespace
}  // namespace bigdeal
