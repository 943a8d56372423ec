/*
 * Puts a file in place in three steps: writeFileAtomically fills a temporary in the target's
 * folder, closes it, then renames it over the target. Once the temporary exists, each failure
 * tries to remove it before returning false.
 */
#include "host/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bigdeal {

namespace {

std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    std::string name(1, '.');
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += ".tmp";
    return path.parent_path() / name;
}

// One call of write may take only part of the bytes, so the loop drops what was taken and goes on.
// A call interrupted by a signal is repeated, and empty input succeeds at once.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error) {
    const std::filesystem::path temporary = temporarySibling(path);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, bytes);
    // Kept here because close may change errno before the message is built.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    std::error_code status;
    if (!written || !closed) {
        error = path.string() + ": " + std::strerror(written ? errno : writeErrno);
        std::filesystem::remove(temporary, status);
        return false;
    }
    std::filesystem::rename(temporary, path, status);
    if (status) {
        // The message is taken before the remove below, which overwrites status.
        error = path.string() + ": " + status.message();
        std::filesystem::remove(temporary, status);
        return false;
    }
    return true;
}

}  // namespace bigdeal
