// The window's own icon, for desktops that show it before (or without) the installed one:
// the three doors of the final, as the installed SVG icon draws them.
#pragma once

#include "backends/window/Picture.h"

namespace bigdeal::window {

/// The icon at size × size pixels (at least 16): blue, yellow and red doors on black, the
/// middle one ajar.
ArgbPicture windowIcon(int size);

}  // namespace bigdeal::window
