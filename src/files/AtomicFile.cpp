#include "files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/QuotedText.h"

namespace bigdeal {

namespace {

/// Tried one after another: a name is taken only when no file has it.
unsigned nextTemporaryNumber = 0;

std::string failure(const std::filesystem::path& path, int errorNumber) {
    return inQuotes(path.string()) + ": " + std::strerror(errorNumber);
}

/// What stands at a name that a new file could not take.
std::string standingAt(const OpenFolder& folder, const std::string& name) {
    struct stat standing {};
    if (::fstatat(folder.fd.get(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::strerror(EEXIST);
    }
    struct stat target {};
    switch (standing.st_mode & S_IFMT) {
        case S_IFREG:
            return "a file stands there";
        case S_IFDIR:
            return "a folder stands there";
        case S_IFLNK:
            return ::fstatat(folder.fd.get(), name.c_str(), &target, 0) != 0 && errno == ENOENT
                       ? "a link to a missing file stands there"
                       : "a link stands there";
        default:
            return "something other than a file stands there";
    }
}

/// The message for a file that could not be written at `name` in the folder.
std::string failureAt(const OpenFolder& folder, const std::string& name, int errorNumber) {
    const std::filesystem::path shown = folder.path / name;
    return errorNumber == EEXIST ? inQuotes(shown.string()) + ": " + standingAt(folder, name)
                                 : failure(shown, errorNumber);
}

/// An unnamed new file in the folder; an empty descriptor on failure (errno tells why).
Descriptor createUnnamed(const OpenFolder& folder) {
    return Descriptor(::openat(folder.fd.get(), ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666));
}

/// What a file system that makes no unnamed files answers: the kernel's "not supported", or,
/// where the kernel is older than O_TMPFILE, what it makes of the bits it knows.
bool makesNoUnnamedFiles(int errorNumber) {
    return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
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

bool takesNewFiles(const OpenFolder& folder) {
    if (createUnnamed(folder)) {
        return true;
    }
    std::string name;
    if (!makesNoUnnamedFiles(errno) || !createTemporary(folder, name)) {
        return false;
    }
    ::unlinkat(folder.fd.get(), name.c_str(), 0);
    return true;
}

int renameWhereFree(const OpenFolder& folder, const std::string& from, const std::string& to) {
    const int at = folder.fd.get();
    if (::renameat2(at, from.c_str(), at, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL || ::linkat(at, from.c_str(), at, to.c_str(), 0) != 0) {
        return errno;
    }
    ::unlinkat(at, from.c_str(), 0);
    return 0;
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

namespace {

/// What a complete temporary may do to what stands at its name.
enum class Placing { Replacing, OnlyWhereFree };

bool writeThroughTemporary(const OpenFolder& folder, const std::string& name,
                           std::string_view bytes, Placing placing, std::string& error) {
    std::string temporary;
    Descriptor fd = createTemporary(folder, temporary);
    if (!fd) {
        error = failure(folder.path / name, errno);
        return false;
    }
    const bool written = writeAll(fd.get(), bytes);
    const int writeErrno = errno;
    const bool closed = fd.close();
    const int closeErrno = errno;
    int placeErrno = 0;
    if (written && closed) {
        const int at = folder.fd.get();
        placeErrno = placing == Placing::OnlyWhereFree
                         ? renameWhereFree(folder, temporary, name)
                         : (::renameat(at, temporary.c_str(), at, name.c_str()) == 0 ? 0 : errno);
    }
    if (!written || !closed || placeErrno != 0) {
        error = failureAt(folder, name, !written ? writeErrno : !closed ? closeErrno : placeErrno);
        ::unlinkat(folder.fd.get(), temporary.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                         std::string& error) {
    return writeThroughTemporary(folder, name, bytes, Placing::Replacing, error);
}

bool writeNewFileAtomically(const OpenFolder& folder, const std::string& name,
                            std::string_view bytes, std::string& error) {
    Descriptor fd = createUnnamed(folder);
    if (!fd && makesNoUnnamedFiles(errno)) {
        return writeThroughTemporary(folder, name, bytes, Placing::OnlyWhereFree, error);
    }
    if (!fd || !writeAll(fd.get(), bytes)) {
        error = failureAt(folder, name, errno);
        return false;
    }
    // The descriptor is named itself (AT_EMPTY_PATH) where the kernel lets the one who made
    // the file do so (Linux 6.10 on), and through its link in /proc where that takes a
    // privilege, which costs a walk through /proc for every file.
    bool named = ::linkat(fd.get(), "", folder.fd.get(), name.c_str(), AT_EMPTY_PATH) == 0;
    if (!named && errno == ENOENT) {
        char self[48];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd.get());
        named = ::linkat(AT_FDCWD, self, folder.fd.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (!named) {
        const int linkErrno = errno;
        struct stat held {};
        // Not found: the folder removed, or no /proc.
        if (linkErrno == ENOENT && ::fstat(folder.fd.get(), &held) == 0 && held.st_nlink > 0 &&
            ::access("/proc/self/fd", F_OK) != 0) {
            return writeThroughTemporary(folder, name, bytes, Placing::OnlyWhereFree, error);
        }
        error = failureAt(folder, name, linkErrno);
        return false;
    }
    // The file systems that make unnamed files are local ones, whose close reports nothing
    // of the writes; should one report a failure, the name goes again at once.
    if (!fd.close()) {
        error = failureAt(folder, name, errno);
        ::unlinkat(folder.fd.get(), name.c_str(), 0);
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
