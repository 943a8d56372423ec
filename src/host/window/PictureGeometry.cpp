// The 4:3 picture and the window's starting size.
#include "host/window/PictureGeometry.h"

#include <algorithm>

namespace bigdeal::window {

namespace {

constexpr int baseWidth = 640;
constexpr int baseHeight = 480;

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

int defaultWindowMultiple(int desktopWidth, int desktopHeight) {
    // A tenth of the desktop stays free for panels, the title bar and the window's frame.
    int byWidth = desktopWidth * 9 / 10 / baseWidth;
    int byHeight = desktopHeight * 9 / 10 / baseHeight;
    return std::max(1, std::min(byWidth, byHeight));
}

Prescale prescaleFor(int framebufferWidth, int framebufferHeight, int pictureWidth,
                     int pictureHeight) {
    return {coveringMultiple(framebufferWidth, pictureWidth),
            coveringMultiple(framebufferHeight, pictureHeight)};
}

}  // namespace bigdeal::window
