#include "backends/window/InputWatch.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace bigdeal::window {

InputWatch::InputWatch(int fd, std::uint32_t eventType) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        // Without a way to stop the thread the caller reads at once, as it would unwatched.
        ready_ = true;
        return;
    }
    stopReading_ = Descriptor(ends[0]);
    stopWriting_ = Descriptor(ends[1]);
    // The signals stay with the main thread: SDL's handlers wake its wait only there.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    thread_ = std::thread(&InputWatch::watch, this, fd, eventType);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

InputWatch::~InputWatch() {
    if (thread_.joinable()) {
        const char stop = 0;
        while (::write(stopWriting_.get(), &stop, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
}

void InputWatch::watch(int fd, std::uint32_t eventType) {
    std::array<pollfd, 2> requests = {{{fd, POLLIN, 0}, {stopReading_.get(), POLLIN, 0}}};
    int got = 0;
    do {
        got = ::poll(requests.data(), requests.size(), -1);
    } while (got < 0 && errno == EINTR);
    if (got < 0 || requests[0].revents != 0) {
        ready_ = true;
        SDL_Event event{};
        event.type = eventType;
        SDL_PushEvent(&event);
    }
}

}  // namespace bigdeal::window
