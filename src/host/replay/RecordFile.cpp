/*
 * Creates the record of a game and adds to it through one descriptor that stays open. `check`
 * tries out whether a record could be made and leaves `path` untouched, while `create` puts the
 * real file there. Both apply the same rules to what already stands at the path and both start
 * from a temporary file beside it. The object owns the descriptor, and a move hands it over.
 */
#include "host/replay/RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "files/AtomicFile.h"

namespace bigdeal {

namespace {

std::string refusal(const std::filesystem::path& path, const std::string& reason) {
    return "cannot record into " + path.string() + ": " + reason;
}

/// True when what stands at `path` may be replaced by the record.
bool mayStandThere(const std::filesystem::path& path, std::string& error) {
    // A path ending in a slash, such as "games/", has an empty file name.
    if (path.filename().empty()) {
        error = refusal(path, "it names no file");
        return false;
    }
    // An error here is not reported: the status then counts as nothing standing there, and making
    // the temporary meets the same trouble and gives the message.
    std::error_code ignored;
    // Looks at a link itself, not at its target, because the rename in `create` replaces the link.
    // A link to a folder is therefore accepted.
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

/// A new hidden file beside `path`, its name in `temporary`; −1 and a message when it cannot be
/// made.
int makeTemporary(const std::filesystem::path& path, std::string& temporary, std::string& error) {
    const int fd = createTemporarySibling(path, temporary);
    if (fd < 0) {
        error = refusal(path, std::strerror(errno));
    }
    return fd;
}

}  // namespace

bool RecordFile::check(const std::filesystem::path& path, std::string& error) {
    if (!mayStandThere(path, error)) {
        return false;
    }
    std::string temporary;
    const int fd = makeTemporary(path, temporary, error);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(temporary.c_str());
    return true;
}

std::optional<RecordFile> RecordFile::create(const std::filesystem::path& path,
                                             std::string_view firstBytes, std::string& error) {
    if (!mayStandThere(path, error)) {
        return std::nullopt;
    }
    std::string temporary;
    const int fd = makeTemporary(path, temporary, error);
    if (fd < 0) {
        return std::nullopt;
    }
    // The first bytes go in before the rename, so the file never appears at `path` without them.
    // The descriptor belongs to the file, not to its name, and so goes on writing to it after the
    // rename.
    if (!writeAll(fd, firstBytes) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is built before close and unlink, which may change errno.
        error = refusal(path, std::strerror(errno));
        ::close(fd);
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    return RecordFile(fd, path);
}

// The source is left with −1, so its destructor does not close the descriptor that now belongs
// here.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        // The record held until now is closed first, or its descriptor would leak.
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

RecordFile::~RecordFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void RecordFile::append(std::string_view bytes) {
    if (!writeAll(fd_, bytes)) {
        throw RecordError("cannot go on recording into " + path_.string() + ": " +
                          std::strerror(errno));
    }
}

}  // namespace bigdeal
