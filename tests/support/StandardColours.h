// The 16 standard colours, as the machine's own mode table gives them to its 16-colour modes.
#pragma once

#include <array>

#include "console/ModeInfo.h"

namespace bigdeal::support {

inline const std::array<Rgb, 16>& standardColours() {
    static const std::array<Rgb, 16> colours = paletteRgb(modeInfo(ScreenMode::Mode9));
    return colours;
}

}  // namespace bigdeal::support
