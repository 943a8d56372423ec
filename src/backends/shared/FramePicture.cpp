/*
 * Turns a frame's colour numbers into 32-bit pixels, doing only as much work as the previous
 * painting leaves to do. The picture carries the state between calls: its size, palette and colour
 * numbers decide whether a frame is painted whole or only where rows differ. A frame without
 * usable pixels gives a black picture and clears the colour numbers, which forces the next frame
 * with pixels to be painted whole. The pixel order is not remembered, so one picture needs the
 * same order at every call.
 */
#include "backends/shared/FramePicture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace bigdeal {

namespace {

// The start-up text screen is shown blank, whatever its cells hold, at the size of mode 9.
constexpr int kBlankTextWidth = 640;
constexpr int kBlankTextHeight = 350;

std::size_t sizeOf(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Red 0x12, green 0x34, blue 0x56 give 0xff123456 as Argb and 0xff563412 as Rgba, which
// little-endian memory holds as 12 34 56 ff.
std::uint32_t pixelOf(const Rgb& colour, PixelOrder order) {
    const std::uint32_t red = colour.red;
    const std::uint32_t green = colour.green;
    const std::uint32_t blue = colour.blue;
    return order == PixelOrder::Argb ? 0xff000000u | red << 16 | green << 8 | blue
                                     : 0xff000000u | blue << 16 | green << 8 | red;
}

PixelRect wholeOf(const FramePicture& picture) {
    return {0, 0, picture.width, picture.height};
}

/// Paints every pixel, as after a change of size or palette.
void paintAll(const Frame& frame, const std::array<std::uint32_t, 16>& colours,
              FramePicture& picture) {
    const std::size_t count = sizeOf(picture.width, picture.height);
    picture.pixels.resize(count);
    const std::uint8_t* from = frame.pixels.data();
    // Kept unmasked, since paintChanges compares them with the frame's raw bytes.
    picture.colourNumbers.assign(from, from + count);
    std::uint32_t* to = picture.pixels.data();
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = colours[from[i] & 15u];
    }
    picture.changed = wholeOf(picture);
}

/// Paints only the pixels whose colour numbers differ from those last painted, a row's span
/// from its first to its last change.
void paintChanges(const Frame& frame, const std::array<std::uint32_t, 16>& colours,
                  FramePicture& picture) {
    const auto width = static_cast<std::size_t>(picture.width);
    // The bounds start inside out, so the first changed row sets them all, and top stays below
    // bottom only if some row changed.
    int left = picture.width;
    int right = 0;
    int top = picture.height;
    int bottom = 0;
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * width;
        const std::uint8_t* from = frame.pixels.data() + start;
        std::uint8_t* had = picture.colourNumbers.data() + start;
        if (std::memcmp(from, had, width) == 0) {
            continue;
        }
        std::size_t first = 0;
        // Needs no bound: memcmp has found a difference, which stops this scan and the one from
        // the right within the row.
        while (from[first] == had[first]) {
            ++first;
        }
        std::size_t last = width - 1;
        while (from[last] == had[last]) {
            --last;
        }
        std::uint32_t* to = picture.pixels.data() + start;
        for (std::size_t x = first; x <= last; ++x) {
            to[x] = colours[from[x] & 15u];
            had[x] = from[x];
        }
        left = std::min(left, static_cast<int>(first));
        // Right and bottom are exclusive: changes in columns 8 to 15 of rows 14 to 27 give x 8, y
        // 14, width 8, height 14.
        right = std::max(right, static_cast<int>(last) + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    picture.changed = top < bottom ? PixelRect{left, top, right - left, bottom - top} : PixelRect{};
}

}  // namespace

void paintFramePicture(const Frame& frame, PixelOrder order, FramePicture& picture) {
    const bool hasPixels = frame.modeNumber != 0 && frame.widthPixels > 0 &&
                           frame.heightPixels > 0 &&
                           frame.pixels.size() >= sizeOf(frame.widthPixels, frame.heightPixels);
    const int width = hasPixels ? frame.widthPixels : kBlankTextWidth;
    const int height = hasPixels ? frame.heightPixels : kBlankTextHeight;
    // Compared before the new size overwrites the old one.
    const bool sameSize = width == picture.width && height == picture.height;
    picture.width = width;
    picture.height = height;
    if (!hasPixels) {
        // Pixels without colour numbers mean that the last painting was blank too, so nothing
        // changes.
        const bool wasBlank = sameSize && picture.colourNumbers.empty() && !picture.pixels.empty();
        picture.pixels.assign(sizeOf(width, height), 0xff000000u);
        picture.colourNumbers.clear();
        picture.changed = wasBlank ? PixelRect{} : wholeOf(picture);
        return;
    }
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = pixelOf(frame.palette[i], order);
    }
    // Equal size and present colour numbers guarantee a full row to compare for each y; a new
    // palette recolours even pixels whose numbers stay.
    if (sameSize && !picture.colourNumbers.empty() && frame.palette == picture.palette) {
        paintChanges(frame, colours, picture);
        return;
    }
    picture.palette = frame.palette;
    paintAll(frame, colours, picture);
}

}  // namespace bigdeal
