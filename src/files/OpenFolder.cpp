/*
 * Turns a path into a held directory descriptor.
 */
#include "files/OpenFolder.h"

#include <fcntl.h>

namespace bigdeal {

std::optional<OpenFolder> OpenFolder::open(const std::filesystem::path& path) {
    // A bare file name has an empty parent_path: the current folder.
    Descriptor fd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        return std::nullopt;
    }
    return OpenFolder{std::move(fd), path};
}

}  // namespace bigdeal
