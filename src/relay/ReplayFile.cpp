#include "relay/ReplayFile.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "files/QuotedText.h"
#include "keys/StdinKeys.h"

namespace bigdeal {

namespace {

/// Reads the header's bytes: until its four lines are there, the most a header takes or the
/// end of the file, whichever comes first, so that a replay still being written starts at
/// once; `atEnd` tells that the file ended. False when a read fails.
bool readHeaderBytes(int fd, std::string& bytes, bool& atEnd) {
    std::array<char, kLongestHeader> buffer{};
    constexpr long kHeaderLines = 4;
    atEnd = false;
    while (bytes.size() < kLongestHeader && std::ranges::count(bytes, '\n') < kHeaderLines) {
        const ssize_t got = ::read(fd, buffer.data(), kLongestHeader - bytes.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            atEnd = true;
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::open(const std::filesystem::path& path, std::string& error) {
    const std::string refused = "cannot replay " + inQuotes(path.string()) + ": ";
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string start;
    bool wholeFile = false;
    if (!fd || !readHeaderBytes(fd.get(), start, wholeFile)) {
        error = refused + std::strerror(errno);
        return std::nullopt;
    }
    const HeaderReading reading = readHeader(start, wholeFile);
    if (reading.status != HeaderReading::Status::Complete) {
        error = refused + refusalReason(reading);
        return std::nullopt;
    }
    ReplayFile replay(std::move(fd), path, reading.header);
    replay.decoder_.feed(std::string_view(start).substr(reading.length));
    return replay;
}

ReplayEntry ReplayFile::next() {
    while (!decoder_.hasEntry() && !ended_) {
        readOnce();
    }
    return decoder_.hasEntry() ? decoder_.takeEntry() : ReplayEntry{};
}

int ReplayFile::descriptorToAwait() {
    while (!decoder_.hasEntry() && !ended_) {
        pollfd request{fd_.get(), POLLIN, 0};
        if (::poll(&request, 1, 0) != 1) {
            return fd_.get();
        }
        readOnce();
    }
    return -1;
}

void ReplayFile::readOnce() {
    std::array<char, 4096> buffer{};
    const ssize_t got = ::read(fd_.get(), buffer.data(), buffer.size());
    if (got > 0) {
        decoder_.feed({buffer.data(), static_cast<std::size_t>(got)});
    } else if (got == 0) {
        ended_ = true;
        decoder_.finish();
    } else if (errno != EINTR) {
        // A failure must not pass for the end of the game.
        const int readErrno = errno;
        ended_ = true;
        throw KeyReadError("cannot read the keys from the replay " + inQuotes(path_.string()) +
                           ": " + std::strerror(readErrno));
    }
}

}  // namespace bigdeal
