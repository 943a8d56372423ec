/*
 * Turns a descriptor's bytes into keys: poll() and wait() serve the decoder's queue first and call
 * fill() only when it is empty; once ended_ is set, nothing more is read.
 */
#include "keys/StdinKeys.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace bigdeal {

void StdinKeys::fill(int timeoutMs) {
    if (ended_) {
        return;
    }
    pollfd request{fd_, POLLIN, 0};
    const int ready = ::poll(&request, 1, timeoutMs);
    if (ready < 0) {
        if (errno != EINTR) {
            fail();
        }
        return;
    }
    if (ready == 0) {
        return;
    }
    std::array<char, 4096> buffer{};
    const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
    if (count > 0) {
        decoder_.feed({buffer.data(), static_cast<std::size_t>(count)});
    } else if (count == 0) {
        ended_ = true;
        // This may still queue a lone 0, so poll() and wait() look for a key before they report
        // End.
        decoder_.finish();
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
        fail();
    }
}

void StdinKeys::fail() {
    // Saved first, as the calls below may change errno.
    const int readErrno = errno;
    ended_ = true;
    decoder_.clear();
    throw KeyReadError(std::string("cannot read the keys from standard input: ") +
                       std::strerror(readErrno));
}

KeyInput StdinKeys::poll() {
    if (!decoder_.hasKey()) {
        fill(0);
    }
    if (decoder_.hasKey()) {
        return {KeyInput::Kind::Key, decoder_.takeKey()};
    }
    return {ended_ ? KeyInput::Kind::End : KeyInput::Kind::None, {}};
}

KeyInput StdinKeys::wait() {
    // One fill() may bring no complete key (a lone 0, an interrupted call), hence the loop.
    while (!decoder_.hasKey() && !ended_) {
        fill(-1);
    }
    if (decoder_.hasKey()) {
        return {KeyInput::Kind::Key, decoder_.takeKey()};
    }
    return {KeyInput::Kind::End, {}};
}

}  // namespace bigdeal
