/*
 * Holds both ends of a pseudo-terminal: a spawned program gets one as its three streams, and the
 * test reads and types at the other. The constructor opens the pair, start() launches the program,
 * and the reading calls append to one growing buffer that each search looks through. The state
 * queries go to the program's end, which is kept open here as well.
 */
#include "BareTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace bigdeal {

BareTerminal::BareTerminal()
    : controller_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)) {
    const int controller = controller_.get();
    // The terminal side can be opened only after grantpt and unlockpt. On failure terminal_ stays
    // unopened, and ok() looks at nothing else.
    if (controller < 0 || ::grantpt(controller) != 0 || ::unlockpt(controller) != 0) {
        return;
    }
    // Rows, columns, then pixels: 1600 / 80 = 20 wide and 1000 / 25 = 40 high per cell. It is set
    // before a program starts, so the first size query already sees it.
    const winsize size{25, 80, 1600, 1000};
    ::ioctl(controller, TIOCSWINSZ, &size);
    terminal_ = Descriptor(::open(::ptsname(controller), O_RDWR | O_NOCTTY | O_CLOEXEC));
}

bool BareTerminal::start(Standing standing, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& settings) {
    const int terminal = terminal_.get();
    support::Launch launch{.arguments = arguments,
                           .environment = support::environmentWith(settings, {"TERM", "COLORTERM"}),
                           .streams = {terminal, terminal, terminal},
                           .ownGroup = standing == Standing::ProcessGroup,
                           .ownSession = standing == Standing::SessionLeader};
    program_ = std::make_unique<support::SpawnedProgram>(launch);
    return program_->started();
}

bool BareTerminal::readUntil(const std::function<bool(std::string_view)>& done,
                             std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // What earlier calls read is tested first, so text already in the buffer counts even with a
    // timeout of zero.
    while (!done(output_)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd request{controller_.get(), POLLIN, 0};
        // The wait is capped at 20 ms so that `done` is asked again even when no output comes. A
        // timeout and an interrupted poll both go back to the deadline check.
        if (::poll(&request, 1, static_cast<int>(std::min<long>(left.count(), 20))) <= 0) {
            continue;
        }
        std::array<char, 65536> buffer{};
        const ssize_t count = ::read(controller_.get(), buffer.data(), buffer.size());
        if (count > 0) {
            output_.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }
    return true;
}

std::size_t BareTerminal::readUntilFound(std::string_view text, std::size_t from,
                                         std::chrono::milliseconds timeout) {
    const auto found = [&](std::string_view output) {
        return output.find(text, from) != std::string_view::npos;
    };
    return readUntil(found, timeout) ? output_.find(text, from) : std::string::npos;
}

void BareTerminal::type(std::string_view bytes) const {
    while (!bytes.empty()) {
        // The controller does not block, so a full input queue ends the sending instead of hanging
        // the test. A partial write goes on with the remaining bytes.
        const ssize_t written = ::write(controller_.get(), bytes.data(), bytes.size());
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool BareTerminal::isFull() const {
    pollfd request{terminal_.get(), POLLOUT, 0};
    return ::poll(&request, 1, 0) == 0;
}

int BareTerminal::unreadInput() const {
    // A terminal in canonical mode counts only whole lines; a shell's line editor reads in
    // raw mode and gets every byte.
    termios settings{};
    ::tcgetattr(terminal_.get(), &settings);
    termios raw = settings;
    // The settings belong to the terminal, not to this descriptor, so the program shares the
    // change until it is undone below. TCSANOW keeps the pending input, which TCSAFLUSH would
    // discard.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    ::tcsetattr(terminal_.get(), TCSANOW, &raw);
    int count = 0;
    ::ioctl(terminal_.get(), FIONREAD, &count);
    ::tcsetattr(terminal_.get(), TCSANOW, &settings);
    return count;
}

bool BareTerminal::isRaw() const {
    termios settings{};
    return ::tcgetattr(terminal_.get(), &settings) == 0 &&
           (settings.c_lflag & (ICANON | ECHO)) == 0;
}

}  // namespace bigdeal
