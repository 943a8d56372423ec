#include "relay/RecordFile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "files/AtomicFile.h"
#include "files/OpenFolder.h"
#include "files/QuotedText.h"

namespace bigdeal {

namespace {

std::string refusal(const std::filesystem::path& path, const std::string& reason) {
    return "cannot record into " + inQuotes(path.string()) + ": " + reason;
}

/// True when what stands at `path` may be replaced by the record.
bool mayStandThere(const std::filesystem::path& path, std::string& error) {
    if (path.filename().empty()) {
        error = refusal(path, "it names no file");
        return false;
    }
    std::error_code ignored;
    const std::filesystem::file_status standing = std::filesystem::symlink_status(path, ignored);
    if (std::filesystem::is_directory(standing)) {
        error = refusal(path, "it is a folder");
        return false;
    }
    if (std::filesystem::exists(standing) && !std::filesystem::is_regular_file(standing) &&
        !std::filesystem::is_symlink(standing)) {
        error = refusal(path, "it is not a file");
        return false;
    }
    return true;
}

/// The folder of `path` opened, and a hidden file made and locked in it, its name in
/// `temporary`; an empty descriptor and a message when that cannot be done.
Descriptor makeTemporary(const std::filesystem::path& path, std::optional<OpenFolder>& folder,
                         std::string& temporary, std::string& error) {
    folder = OpenFolder::open(path.parent_path());
    Descriptor fd = folder ? createTemporary(*folder, temporary) : Descriptor();
    if (!fd) {
        error = refusal(path, std::strerror(errno));
    } else if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        error = refusal(path, std::strerror(errno));
        ::unlinkat(folder->fd.get(), temporary.c_str(), 0);
        fd = Descriptor();
    }
    return fd;
}

/// True when the file held open is the record of a run that still plays.
bool isRecordedInto(const Descriptor& standing) {
    return standing && ::flock(standing.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

/// Opened to be looked at, never written; an empty descriptor for a link or a file that this
/// user may not read.
Descriptor openStanding(const OpenFolder& folder, const std::string& name) {
    return Descriptor(
        ::openat(folder.fd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

/// True when the file or folder is marked immutable or append-only, which keeps every name in
/// it, and its own, where it is.
bool keepsItsNames(int fd) {
    int flags = 0;
    return fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

/// True when the process may remove other users' files from a folder like /tmp.
bool overridesFileOwners() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> capabilities{};
    return ::syscall(SYS_capget, &header, capabilities.data()) == 0 &&
           (capabilities[CAP_FOWNER / 32].effective & (1U << (CAP_FOWNER % 32))) != 0;
}

/// Why the kernel would refuse a new file the place of what stands at a name, told from the
/// rules it goes by, without moving what stands there: 0 when none of them refuses it.
int replacingRefused(const OpenFolder& folder, const struct stat& standing,
                     const Descriptor& standingFd) {
    struct stat held {};
    if (::fstat(folder.fd.get(), &held) != 0) {
        return errno;
    }
    // In a folder like /tmp, only the owner of a file or of the folder replaces the file.
    const uid_t self = ::geteuid();
    if ((held.st_mode & S_ISVTX) != 0 && standing.st_uid != self && held.st_uid != self &&
        !overridesFileOwners()) {
        return EPERM;
    }
    return keepsItsNames(folder.fd.get()) || keepsItsNames(standingFd.get()) ? EPERM : 0;
}

}  // namespace

bool RecordFile::check(const std::filesystem::path& path, std::string& error) {
    if (!mayStandThere(path, error)) {
        return false;
    }
    const std::optional<OpenFolder> folder = OpenFolder::open(path.parent_path());
    if (!folder) {
        error = refusal(path, std::strerror(errno));
        return false;
    }
    // Nothing is made, moved or removed in the folder, so that the program ended at any moment
    // leaves it as it was.
    const std::string name = path.filename().string();
    struct stat standing {};
    const bool occupied =
        ::fstatat(folder->fd.get(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!occupied && errno != ENOENT) {
        error = refusal(path, std::strerror(errno));
        return false;
    }
    if (!takesNewFiles(*folder)) {
        error = refusal(path, std::strerror(errno));
        return false;
    }
    if (!occupied) {
        return true;
    }
    const Descriptor standingFd = openStanding(*folder, name);
    if (isRecordedInto(standingFd)) {
        error = refusal(path, "another bigdeal run is recording into it");
        return false;
    }
    if (const int refused = replacingRefused(*folder, standing, standingFd); refused != 0) {
        error = refusal(path, std::strerror(refused));
        return false;
    }
    return true;
}

std::optional<RecordFile> RecordFile::create(const std::filesystem::path& path,
                                             std::string_view firstBytes, std::string& error) {
    if (!mayStandThere(path, error)) {
        return std::nullopt;
    }
    std::optional<OpenFolder> folder;
    std::string temporary;
    Descriptor fd = makeTemporary(path, folder, temporary, error);
    if (!fd) {
        return std::nullopt;
    }
    const std::string name = path.filename().string();
    const int at = folder->fd.get();
    if (isRecordedInto(openStanding(*folder, name))) {
        error = refusal(path, "another bigdeal run is recording into it");
    } else if (!writeAll(fd.get(), firstBytes) ||
               ::renameat(at, temporary.c_str(), at, name.c_str()) != 0) {
        error = refusal(path, std::strerror(errno));
    } else {
        return RecordFile(std::move(fd), path);
    }
    ::unlinkat(at, temporary.c_str(), 0);
    return std::nullopt;
}

void RecordFile::append(std::string_view bytes) {
    if (!writeAll(fd_.get(), bytes)) {
        throw RecordError("cannot go on recording into " + inQuotes(path_.string()) + ": " +
                          std::strerror(errno));
    }
}

void RecordFile::checkInPlace() const {
    struct stat standing {};
    struct stat written {};
    if (::lstat(path_.c_str(), &standing) != 0) {
        throw RecordError("cannot keep the record " + inQuotes(path_.string()) +
                          ": it was removed during the game");
    }
    if (::fstat(fd_.get(), &written) == 0 &&
        (standing.st_dev != written.st_dev || standing.st_ino != written.st_ino)) {
        throw RecordError("cannot keep the record " + inQuotes(path_.string()) +
                          ": it was replaced during the game");
    }
}

}  // namespace bigdeal
