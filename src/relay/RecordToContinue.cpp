/*
 * Opens the named file, refuses it unless it is a regular file, and reads it to its end. The bytes
 * then go to `recordToContinue`, which checks the header and leaves out a last key that was cut in
 * half.
 */
#include "relay/RecordToContinue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "files/Descriptor.h"
#include "files/QuotedText.h"
#include "relay/ReplayBytes.h"

namespace bigdeal {

namespace {

/// The whole file; false when a read fails.
bool readAll(int fd, std::string& bytes) {
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A signal came before any byte was read, so nothing is lost by reading again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file; on a failure `errno` is left as it is for the caller's
        // message.
        if (got <= 0) {
            return got == 0;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> readRecordToContinue(const std::filesystem::path& path,
                                                std::string& error) {
    const std::string refused = "cannot continue " + inQuotes(path.string()) + ": ";
    // Non-blocking, so that a pipe or a device named by mistake is refused, not waited on.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat standing {};
    // Asks about the open descriptor, not the path, so the file judged here is the one read below.
    if (!fd || ::fstat(fd.get(), &standing) != 0) {
        error = refused + std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(standing.st_mode)) {
        error = refused + "it is a folder";
        return std::nullopt;
    }
    if (!S_ISREG(standing.st_mode)) {
        error = refused + "it is not a file";
        return std::nullopt;
    }
    std::string bytes;
    if (!readAll(fd.get(), bytes)) {
        error = refused + std::strerror(errno);
        return std::nullopt;
    }
    std::string reason;
    // Key bytes `a`, 0 keep only the `a`: a byte 0 starts a two-byte key.
    std::optional<std::string> record = recordToContinue(bytes, reason);
    if (!record) {
        error = refused + reason;
    }
    return record;
}

}  // namespace bigdeal
