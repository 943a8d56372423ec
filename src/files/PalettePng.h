// Palette pictures encoded as PNG in memory, with a compression made for the show's screens.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace bigdeal {

/// Encodes a picture of colour numbers (width × height bytes) shown through a palette of 1 to
/// 256 colours (3 bytes each) into `png`: a palette PNG of four bits a pixel for up to 16
/// colours, else eight, its rows unfiltered and deflated as appendRowDeflated does. The same
/// picture always gives the same bytes.
void encodePalettePng(int width, int height, std::span<const std::uint8_t> colourNumbers,
                      std::span<const std::uint8_t> paletteRgb, std::string& png);

}  // namespace bigdeal
