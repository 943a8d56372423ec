// Draws the icon from the same 64 × 64 layout as packaging/bigdeal.svg, scaled.
#include "backends/window/WindowIcon.h"

#include <algorithm>
#include <array>

namespace bigdeal::window {

namespace {

/// A rectangle of the 64 × 64 layout and its colour.
struct Shape {
    int x;
    int y;
    int width;
    int height;
    std::uint32_t colour;
};

constexpr std::array<Shape, 5> kShapes{{
    {4, 14, 16, 38, 0xff5555ffu},   // door 1, light blue
    {24, 14, 16, 38, 0xffffff55u},  // door 2, yellow
    {24, 14, 10, 38, 0xffaa5500u},  // door 2's leaf, ajar, brown
    {44, 14, 16, 38, 0xffff5555u},  // door 3, light red
    {4, 54, 56, 4, 0xff55ff55u},    // the stage, light green
}};

}  // namespace

ArgbPicture windowIcon(int size) {
    size = std::max(size, 16);
    ArgbPicture icon;
    icon.width = size;
    icon.height = size;
    icon.pixels.assign(static_cast<std::size_t>(size * size), 0xff000000u);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The centre of the pixel in the 64 × 64 layout.
            int layoutX = (2 * x + 1) * 64 / (2 * size);
            int layoutY = (2 * y + 1) * 64 / (2 * size);
            for (const Shape& shape : kShapes) {
                if (layoutX >= shape.x && layoutX < shape.x + shape.width && layoutY >= shape.y &&
                    layoutY < shape.y + shape.height) {
                    icon.pixels[static_cast<std::size_t>(y * size + x)] = shape.colour;
                }
            }
        }
    }
    return icon;
}

}  // namespace bigdeal::window
