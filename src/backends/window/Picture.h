// The console's screen as an RGB picture, and its sharp enlargement to the 4:3 picture that
// screenshots save.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/shared/FramePicture.h"
#include "backends/window/PictureGeometry.h"
#include "host/Frame.h"

namespace bigdeal::window {

/// Width × height pixels, three bytes each (red, green, blue), row-major.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

/// Width × height pixels as 0xAARRGGBB, row-major: what the window's texture takes.
using ArgbPicture = FramePicture;

/// The frame's colour numbers through its palette. The start-up text mode is a blank (black)
/// 80 × 25 text screen.
ArgbPicture argbPictureOf(const Frame& frame);

/// Writes the picture with each pixel repeated `by.x` times along its row and each row `by.y`
/// times into `rows`, where each row of the enlargement starts `pitchPixels` after the last:
/// the window's texture, which the renderer then only has to smooth to the window's size.
void enlargeInto(const ArgbPicture& picture, Prescale by, std::uint32_t* rows,
                 std::size_t pitchPixels);

/// The same picture as RGB, for a screenshot.
RgbPicture rgbOf(const ArgbPicture& picture);

/// The picture enlarged to width × height as the window shows it: each pixel repeated a whole
/// number of times along each axis, then a smooth pass to the final size, so that only the
/// pixels at the edges between colours are blended.
RgbPicture sharpScale(const RgbPicture& source, int width, int height);

}  // namespace bigdeal::window
