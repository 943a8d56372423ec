#include "backends/shared/FramePicture.h"

#include <array>

namespace bigdeal {

namespace {

// The start-up text screen is shown blank, whatever its cells hold, at the size of mode 9.
constexpr int kBlankTextWidth = 640;
constexpr int kBlankTextHeight = 350;

std::size_t sizeOf(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::uint32_t pixelOf(const Rgb& colour, PixelOrder order) {
    const std::uint32_t red = colour.red;
    const std::uint32_t green = colour.green;
    const std::uint32_t blue = colour.blue;
    return order == PixelOrder::Argb ? 0xff000000u | red << 16 | green << 8 | blue
                                     : 0xff000000u | blue << 16 | green << 8 | red;
}

}  // namespace

void paintFramePicture(const Frame& frame, PixelOrder order, FramePicture& picture) {
    const bool hasPixels = frame.modeNumber != 0 && frame.widthPixels > 0 &&
                           frame.heightPixels > 0 &&
                           frame.pixels.size() >= sizeOf(frame.widthPixels, frame.heightPixels);
    picture.width = hasPixels ? frame.widthPixels : kBlankTextWidth;
    picture.height = hasPixels ? frame.heightPixels : kBlankTextHeight;
    const std::size_t count = sizeOf(picture.width, picture.height);
    if (!hasPixels) {
        picture.pixels.assign(count, 0xff000000u);
        return;
    }
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = pixelOf(frame.palette[i], order);
    }
    picture.pixels.resize(count);
    const std::uint8_t* from = frame.pixels.data();
    std::uint32_t* to = picture.pixels.data();
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = colours[from[i] & 15u];
    }
}

}  // namespace bigdeal
