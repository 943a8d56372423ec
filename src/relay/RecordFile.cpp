#include "relay/RecordFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "files/AtomicFile.h"
#include "files/OpenFolder.h"

namespace bigdeal {

namespace {

std::string refusal(const std::filesystem::path& path, const std::string& reason) {
    return "cannot record into " + path.string() + ": " + reason;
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

/// False when the file at `name` is the record of a run that still plays.
bool isFree(const OpenFolder& folder, const std::string& name) {
    const Descriptor standing(
        ::openat(folder.fd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return !standing || ::flock(standing.get(), LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK;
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

/// Holds the signals that end the program while what stands at a name is away from it, so
/// that no signal can end the program with a person's file under the hidden name.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            sigaddset(&ending, signal);
        }
        ::sigprocmask(SIG_BLOCK, &ending, &before_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

/// Whether the folder lets the record stand at a name, told by trying it.
struct Trial {
    int refusal = 0;      ///< 0 when the folder lets the record replace what stands there
    bool putBack = true;  ///< false when what stood there could not be put back
};

/// Puts the hidden file at `name` and back again.
Trial tryReplacing(const OpenFolder& folder, const std::string& temporary,
                   const std::string& name) {
    const int at = folder.fd.get();
    struct stat standing {};
    const bool occupied = ::fstatat(at, name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0;
    // An exchange leaves what stands there as it was once it is exchanged back.
    const unsigned flags = occupied ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    const EndingSignalsHeld held;
    if (::renameat2(at, temporary.c_str(), at, name.c_str(), flags) != 0) {
        // A file system that cannot exchange is left to the rename at the start.
        return {errno == EINVAL || errno == EEXIST ? 0 : errno, true};
    }
    const bool back =
        occupied ? ::renameat2(at, temporary.c_str(), at, name.c_str(), RENAME_EXCHANGE) == 0
                 : ::renameat(at, name.c_str(), at, temporary.c_str()) == 0;
    return {back ? 0 : errno, back || !occupied};
}

}  // namespace

bool RecordFile::check(const std::filesystem::path& path, std::string& error) {
    if (!mayStandThere(path, error)) {
        return false;
    }
    std::optional<OpenFolder> folder;
    std::string temporary;
    const Descriptor fd = makeTemporary(path, folder, temporary, error);
    if (!fd) {
        return false;
    }
    const std::string name = path.filename().string();
    const Trial trial =
        isFree(*folder, name) ? tryReplacing(*folder, temporary, name) : Trial{EBUSY, true};
    if (!trial.putBack) {
        // The hidden name holds what stood at the name: it is left there for the person.
        error = refusal(path, std::string("what stood there could not be put back (") +
                                  std::strerror(trial.refusal) + "); it is in " +
                                  (path.parent_path() / temporary).string());
        return false;
    }
    ::unlinkat(folder->fd.get(), temporary.c_str(), 0);
    if (trial.refusal != 0) {
        error = refusal(path, trial.refusal == EBUSY ? "another bigdeal run is recording into it"
                                                     : std::strerror(trial.refusal));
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
    if (!isFree(*folder, name)) {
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
        throw RecordError("cannot go on recording into " + path_.string() + ": " +
                          std::strerror(errno));
    }
}

void RecordFile::checkInPlace() const {
    struct stat standing {};
    struct stat written {};
    if (::lstat(path_.c_str(), &standing) != 0) {
        throw RecordError("cannot keep the record " + path_.string() +
                          ": it was removed during the game");
    }
    if (::fstat(fd_.get(), &written) == 0 &&
        (standing.st_dev != written.st_dev || standing.st_ino != written.st_ino)) {
        throw RecordError("cannot keep the record " + path_.string() +
                          ": it was replaced during the game");
    }
}

}  // namespace bigdeal
