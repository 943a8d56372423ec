// A rectangle of a picture's or a window's pixels.
#pragma once

namespace bigdeal {

/// From its top left corner; empty when its width or height is 0.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace bigdeal
