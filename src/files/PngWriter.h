// Writes full-colour pictures as PNG files, completely or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace bigdeal {

/// Writes `rgb` (width × height pixels, 3 bytes each, row-major) to `path`, through a
/// temporary file renamed at the end. False and a message in `error` on failure.
bool writePng(const std::filesystem::path& path, int width, int height,
              std::span<const std::uint8_t> rgb, std::string& error);

}  // namespace bigdeal
