// Palette pictures written as PNG files, completely or not at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/OpenFolder.h"

namespace bigdeal {

/// Writes a picture of colour numbers (width × height bytes) shown through a palette of 1 to
/// 256 colours (3 bytes each) as a palette PNG to the file `name` of the folder, which is not
/// there yet (writeNewFileAtomically). False and a message in `error` on failure.
bool writePalettePng(const OpenFolder& folder, const std::string& name, int width, int height,
                     std::span<const std::uint8_t> colourNumbers,
                     std::span<const std::uint8_t> paletteRgb, std::string& error);

}  // namespace bigdeal
