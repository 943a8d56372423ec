// The 4:3 picture and its whole-number enlargement.
#include "backends/window/PictureGeometry.h"

#include <algorithm>

namespace bigdeal::window {

namespace {

/// The smallest n with n × part ≥ whole; 1 when whole is not positive.
int coveringMultiple(int part, int whole) {
    if (part <= 0 || whole <= 0) {
        return 1;
    }
    return std::max(1, (whole + part - 1) / part);
}

}  // namespace

PixelRect pictureRect(int drawableWidth, int drawableHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        return {};
    }
    // Compare in whole numbers so that a drawable of exactly 4:3 gets no bars at all.
    long long widthTimesThree = 3LL * drawableWidth;
    long long heightTimesFour = 4LL * drawableHeight;
    int width = drawableWidth;
    int height = drawableHeight;
    if (widthTimesThree > heightTimesFour) {
        width = static_cast<int>((heightTimesFour + 1) / 3);
    } else {
        height = static_cast<int>((widthTimesThree + 2) / 4);
    }
    width = std::min(width, drawableWidth);
    height = std::min(height, drawableHeight);
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

Prescale prescaleFor(int framebufferWidth, int framebufferHeight, int pictureWidth,
                     int pictureHeight) {
    return {coveringMultiple(framebufferWidth, pictureWidth),
            coveringMultiple(framebufferHeight, pictureHeight)};
}

}  // namespace bigdeal::window
