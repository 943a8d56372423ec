#include "files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bigdeal {

int createTemporarySibling(const std::filesystem::path& path, std::string& name) {
    name = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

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

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error) {
    std::string temporary;
    const int fd = createTemporarySibling(path, temporary);
    if (fd < 0) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, bytes);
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
        error = path.string() + ": " + status.message();
        std::filesystem::remove(temporary, status);
        return false;
    }
    return true;
}

}  // namespace bigdeal
