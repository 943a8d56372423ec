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

/// A new hidden file beside `path`, made with O_EXCL under a name no other file has (a leftover
/// of an earlier run with the same process id included), with the mode a new file gets; its
/// name in `name`. −1 on failure (errno tells why).
int createTemporarySibling(const std::filesystem::path& path, std::string& name);

/// Writes all the bytes to the descriptor, going on after interrupted writes; false when a
/// write fails (errno tells why).
bool writeAll(int fd, std::string_view bytes);

}  // namespace bigdeal
