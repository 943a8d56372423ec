/*
 * Reads a recorded game from a file or a pipe, a piece at a time. `open` takes in enough bytes for
 * the longest header, checks the header and feeds what follows it to the decoder. `next` hands out
 * decoded entries and reads more only when the decoder has none ready. The end of the file and a
 * failed read both set `ended_`, after which nothing more is read.
 */
#include "host/replay/ReplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "keys/StdinKeys.h"

namespace bigdeal {

namespace {

/// Reads up to `count` bytes, fewer only at the end of the file; false when a read fails.
bool readUpTo(int fd, std::size_t count, std::string& bytes) {
    std::array<char, kLongestHeader> buffer{};
    // A pipe may deliver fewer bytes than asked for, so one read is not enough. The request
    // shrinks to what is still missing, so no byte past `count` is taken.
    while (bytes.size() < count) {
        const ssize_t got =
            ::read(fd, buffer.data(), std::min(buffer.size(), count - bytes.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::open(const std::filesystem::path& path, std::string& error) {
    const std::string refused = "cannot replay " + path.string() + ": ";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = refused + std::strerror(errno);
        return std::nullopt;
    }
    std::string start;
    if (!readUpTo(fd, kLongestHeader, start)) {
        error = refused + std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    // A start shorter than the longest header means that the file ended there, so the second
    // argument tells readHeader that no more bytes will come.
    const HeaderReading reading = readHeader(start, start.size() < kLongestHeader);
    if (reading.status != HeaderReading::Status::Complete) {
        error = refused + refusalReason(reading);
        ::close(fd);
        return std::nullopt;
    }
    // The descriptor belongs to `replay` from here on, so it needs no close by hand below.
    ReplayFile replay(fd, path, reading.header);
    // The start usually reaches past the header, and those bytes cannot be read again from a pipe.
    // If 40 bytes were read and the header took 30, the last 10 go to the decoder.
    replay.decoder_.feed(std::string_view(start).substr(reading.length));
    return replay;
}

ReplayFile::ReplayFile(ReplayFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      header_(other.header_),
      decoder_(std::move(other.decoder_)),
      ended_(other.ended_) {}

ReplayFile& ReplayFile::operator=(ReplayFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        header_ = other.header_;
        decoder_ = std::move(other.decoder_);
        ended_ = other.ended_;
    }
    return *this;
}

ReplayFile::~ReplayFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

ReplayEntry ReplayFile::next() {
    // Entries already decoded go out first, so a slow pipe does not hold up a key that has
    // arrived. One read may bring several entries or only part of one, hence the loop. A read
    // interrupted by a signal is simply repeated.
    while (!decoder_.hasEntry() && !ended_) {
        std::array<char, 4096> buffer{};
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got > 0) {
            decoder_.feed({buffer.data(), static_cast<std::size_t>(got)});
        } else if (got == 0) {
            // Set before `finish`, which is thus called once, and the loop ends even if the
            // decoder has no entry left.
            ended_ = true;
            decoder_.finish();
        } else if (errno != EINTR) {
            // A failure must not pass for the end of the game.
            const int readErrno = errno;
            ended_ = true;
            throw KeyReadError("cannot read the keys from the replay " + path_.string() + ": " +
                               std::strerror(readErrno));
        }
    }
    // With the input over and no entry left, each further call gives a default entry.
    return decoder_.hasEntry() ? decoder_.takeEntry() : ReplayEntry{};
}

}  // namespace bigdeal
