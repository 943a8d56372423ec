// Screenshots: the picture saved as a PNG under the next free numbered name, never over a file
// that is already there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "backends/window/Picture.h"

namespace bigdeal::window {

/// Saves the picture as `folder`/bigdeal-NNNN.png with the lowest number from 0001 whose
/// name is free. The path written, or nullopt and a message in `error`.
std::optional<std::filesystem::path> saveScreenshot(const RgbPicture& picture,
                                                    const std::filesystem::path& folder,
                                                    std::string& error);

}  // namespace bigdeal::window
