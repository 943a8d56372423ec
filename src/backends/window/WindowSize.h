// How big the window opens, how small and how big it may be, and how big a screenshot is saved.
// Nothing here asks the desktop; the window view passes in what it learnt.
#pragma once

#include <vector>

namespace bigdeal::window {

/// A width and a height in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// The window's first size on a desktop whose usable area (the screen less its panels) is this
/// big: 4:3 and as large as fits in nine tenths of the area, but a whole multiple of 640 × 480
/// where one is at most an eighth smaller; at least 640 × 480.
PixelSize firstWindowSize(PixelSize usableArea);

/// The smallest window, half of 640 × 480 each way: text stays readable.
inline constexpr PixelSize kMinimumWindowSize{320, 240};

/// The size a window may take at most when no desktop size is known: eight times 640 × 480.
inline constexpr PixelSize kFallbackMaximumWindowSize{5120, 3840};

/// The largest window: along each axis as big as the largest of these desktops, so that full
/// screen fits on any of them, and never below the minimum.
PixelSize maximumWindowSize(const std::vector<PixelSize>& desktops);

/// The size brought within the limits, each axis on its own.
PixelSize withinLimits(PixelSize size, PixelSize minimum, PixelSize maximum);

/// The size of a screenshot of a mode `modeWidth` pixels wide shown `pictureWidth` pixels wide:
/// as the window shows it, but at least 640 wide and at most four times the mode's width, and
/// always 4:3.
PixelSize screenshotSize(int pictureWidth, int modeWidth);

}  // namespace bigdeal::window
