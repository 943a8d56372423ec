// Writes pictures as PNG files, completely or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "files/OpenFolder.h"

namespace bigdeal {

/// Writes `rgb` (width × height pixels, 3 bytes each, row-major) to `path`, through a
/// temporary file renamed at the end. False and a message in `error` on failure.
bool writePng(const std::filesystem::path& path, int width, int height,
              std::span<const std::uint8_t> rgb, std::string& error);

/// The same for a picture of colour numbers (width × height bytes) shown through a palette of
/// up to 256 colours (3 bytes each), stored as a palette PNG in the file `name` of the folder.
bool writePalettePng(const OpenFolder& folder, const std::string& name, int width, int height,
                     std::span<const std::uint8_t> colourNumbers,
                     std::span<const std::uint8_t> paletteRgb, std::string& error);

}  // namespace bigdeal
