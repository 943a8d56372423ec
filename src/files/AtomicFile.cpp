#include "files/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bigdeal {

namespace {

/// Tried one after another: a name is taken only when no file has it.
unsigned nextTemporaryNumber = 0;

std::string failure(const std::filesystem::path& path, int errorNumber) {
    return path.string() + ": " + std::strerror(errorNumber);
}

}  // namespace

Descriptor createTemporary(const OpenFolder& folder, std::string& name) {
    // The process id keeps runs apart; the number, one run's files and the leftovers of a
    // run that was killed. The kernel applies the umask to the mode.
    static const int processId = static_cast<int>(::getpid());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char candidate[48];
        std::snprintf(candidate, sizeof candidate, ".bigdeal-%d-%u.tmp", processId,
                      nextTemporaryNumber++);
        Descriptor fd(::openat(folder.fd.get(), candidate,
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd || errno != EEXIST) {
            name = candidate;
            return fd;
        }
    }
    return Descriptor();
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

bool writeFileAtomically(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                         std::string& error) {
    const std::filesystem::path shown = folder.path / name;
    std::string temporary;
    Descriptor fd = createTemporary(folder, temporary);
    if (!fd) {
        error = failure(shown, errno);
        return false;
    }
    const bool written = writeAll(fd.get(), bytes);
    const int writeErrno = errno;
    const bool closed = fd.close();
    const int closeErrno = errno;
    if (!written || !closed ||
        ::renameat(folder.fd.get(), temporary.c_str(), folder.fd.get(), name.c_str()) != 0) {
        error = failure(shown, !written ? writeErrno : !closed ? closeErrno : errno);
        ::unlinkat(folder.fd.get(), temporary.c_str(), 0);
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error) {
    const std::optional<OpenFolder> folder = OpenFolder::open(path.parent_path());
    if (!folder) {
        error = failure(path, errno);
        return false;
    }
    return writeFileAtomically(*folder, path.filename().string(), bytes, error);
}

}  // namespace bigdeal
