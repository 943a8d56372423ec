// The window's first size, its size limits and the screenshot's size, as plain arithmetic.
#include "backends/window/WindowSize.h"

#include <algorithm>

namespace bigdeal::window {

namespace {

/// The picture of the monitor at one screen pixel per column of the widest modes.
constexpr PixelSize kBasePicture{640, 480};
/// A screenshot is never smaller than this, even of a tiny or hidden window.
constexpr int kSmallestScreenshotWidth = 640;
/// Beyond four screen pixels per pixel of the mode a screenshot only grows, it shows no more.
constexpr int kLargestScreenshotMultiple = 4;

}  // namespace

PixelSize firstWindowSize(PixelSize usableArea) {
    // A tenth of the area stays free for the title bar, the window's frame and panels that the
    // desktop does not leave out of it.
    int width = std::min(usableArea.width * 9 / 10, usableArea.height * 9 / 10 * 4 / 3);
    // A width divisible by four gives exactly 4:3 in whole pixels.
    width -= width % 4;
    // At a whole multiple of 640 every column of every mode is repeated a whole number of
    // times, so only the rows are smoothed: worth an eighth of the size, not more.
    int whole = width / kBasePicture.width * kBasePicture.width;
    if (whole * 8 >= width * 7) {
        width = whole;
    }
    width = std::max(width, kBasePicture.width);
    return {width, width / 4 * 3};
}

PixelSize maximumWindowSize(const std::vector<PixelSize>& desktops) {
    if (desktops.empty()) {
        return kFallbackMaximumWindowSize;
    }
    PixelSize largest = kMinimumWindowSize;
    for (const PixelSize& desktop : desktops) {
        largest.width = std::max(largest.width, desktop.width);
        largest.height = std::max(largest.height, desktop.height);
    }
    return largest;
}

PixelSize withinLimits(PixelSize size, PixelSize minimum, PixelSize maximum) {
    return {std::clamp(size.width, minimum.width, std::max(minimum.width, maximum.width)),
            std::clamp(size.height, minimum.height, std::max(minimum.height, maximum.height))};
}

PixelSize screenshotSize(int pictureWidth, int modeWidth) {
    int largest = std::max(kSmallestScreenshotWidth, kLargestScreenshotMultiple * modeWidth);
    int width = std::clamp(pictureWidth, kSmallestScreenshotWidth, largest);
    // A width divisible by four gives exactly 4:3 in whole pixels.
    width -= width % 4;
    return {width, width / 4 * 3};
}

}  // namespace bigdeal::window
