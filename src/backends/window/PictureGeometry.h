// Where the 4:3 picture of the monitor stands in the window.
// Every mode fills the whole picture, as on the EGA monitor, so its pixels are not square.
#pragma once

#include "backends/shared/PixelRect.h"

namespace bigdeal::window {

/// Whole-number enlargement of the framebuffer along each axis.
struct Prescale {
    int x = 1;
    int y = 1;
    friend bool operator==(const Prescale&, const Prescale&) = default;
};

/// The largest 4:3 rectangle centred in the drawable area; black bars fill the rest.
PixelRect pictureRect(int drawableWidth, int drawableHeight);

/// The smallest whole-number enlargement that makes a framebuffer at least as big as the
/// picture along each axis; a smooth pass then shrinks it by less than one pixel per pixel,
/// which keeps the pixel edges sharp.
Prescale prescaleFor(int framebufferWidth, int framebufferHeight, int pictureWidth,
                     int pictureHeight);

}  // namespace bigdeal::window
