// A folder held open, so that files are made in this very folder by name even when its path
// is removed or made again meanwhile.
#pragma once

#include <filesystem>
#include <optional>

#include "files/Descriptor.h"

namespace bigdeal {

struct OpenFolder {
    /// Opens the folder at `path`; nullopt when it cannot (errno tells why).
    static std::optional<OpenFolder> open(const std::filesystem::path& path);

    Descriptor fd;
    /// Its path, for messages.
    std::filesystem::path path;
};

}  // namespace bigdeal
