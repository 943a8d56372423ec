// Files written completely or not at all: through a hidden temporary name in the same folder,
// renamed into place at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bigdeal {

/// Writes the bytes to `path`. The temporary is made with O_EXCL under a fresh name, so nothing
/// is written through a link or into a file someone else made; a link at `path` itself is
/// replaced, not followed. False and a message in `error` on failure (a full disk, a file size
/// limit), leaving no temporary.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error);

}  // namespace bigdeal
