#include "backends/terminal/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace bigdeal {

namespace {

/// Alternate screen, cursor hidden, no line wrap, colours reset, screen cleared; the cursor
/// stays where the shell left it, to be asked where that is.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
/// Any sequence cut short by a signal cancelled, colours reset, line wrap back on, cursor
/// shown, alternate screen left.
constexpr char kLeaveSequence[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

/// The signals that ask the program to end; it ends normally at its next key request.
constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};
/// The other signals whose default action ends the program (the real-time signals besides):
/// the terminal is given back first, then the signal takes its course.
constexpr std::array<int, 19> kFatalSignals = {
    SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,
    SIGALRM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};
/// The signals for resizing, suspending and continuing.
constexpr std::array<int, 3> kScreenSignals = {SIGWINCH, SIGTSTP, SIGCONT};

/// How long giving the terminal back may wait for a terminal that does not read.
constexpr int kLeavePatienceMs = 200;

/// The session as the signal handlers see it. Handlers can reach nothing but static storage,
/// so this is the one static state of the terminal host; outside the handlers only the
/// session writes it, and only while no handler is installed or with the signals blocked.
struct SharedState {
    volatile std::sig_atomic_t active = 0;     ///< the terminal is taken
    volatile std::sig_atomic_t suspended = 0;  ///< given back for a stop, taken again on SIGCONT
    volatile std::sig_atomic_t stopRequested = 0;  ///< the signal that asked, once one has
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t resumed = 0;
    volatile std::sig_atomic_t takings = 0;  ///< how often the terminal was taken after a stop
    volatile std::sig_atomic_t wakeWriteFd = -1;
    int wakeReadFd = -1;
    int screenFd = -1;  ///< the terminal opened anew without blocking, else standard output
    bool screenReopened = false;
    int keyboardFd = -1;
    bool atExitRegistered = false;
    std::array<char, 16> restoring{};  ///< written before kLeaveSequence
    volatile std::sig_atomic_t restoringSize = 0;
    termios found{};  ///< the keyboard's settings as found
    termios raw{};
    sigset_t handled{};                             ///< every signal the session handles
    std::array<struct sigaction, NSIG> previous{};  ///< by signal number
    std::array<bool, NSIG> installed{};
};

constinit SharedState shared;

/// Empties the wake-up pipe; what the signals asked for stays in the flags.
void drainWakePipe() {
    std::array<char, 64> drain{};
    while (::read(shared.wakeReadFd, drain.data(), drain.size()) > 0) {
    }
}

/// What a write does when the program is asked to end, or the terminal was given back for a
/// stop and taken again meanwhile.
enum class AtAStop {
    WriteOn,  ///< the bytes that give the terminal back or take it
    GiveUp,   ///< a picture, which the next one replaces
};

/// Writes all the bytes, retrying after interruptions and while the terminal is full. Gives
/// up when the terminal is gone, when it takes nothing for `patienceMs` (−1: no limit) or,
/// with AtAStop::GiveUp, once the program is asked to end and the terminal takes no more
/// without waiting, so that a terminal that stopped reading cannot hold the program; and once
/// the terminal was given back for a stop and taken again: the rest would arrive outside its
/// sequence, as text, and the whole screen is drawn anew anyway. Async-signal-safe.
void writeAll(const char* bytes, std::size_t size, int patienceMs, AtAStop atAStop) {
    const bool untilStop = atAStop == AtAStop::GiveUp;
    const int fd = shared.screenFd;
    const std::sig_atomic_t takings = shared.takings;
    while (size > 0) {
        if (untilStop && shared.takings != takings) {
            return;
        }
        // Standard output itself, where the terminal could not be opened anew, blocks.
        if (untilStop && shared.stopRequested != 0 && !shared.screenReopened) {
            return;
        }
        const ssize_t written = ::write(fd, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            if (untilStop && shared.stopRequested != 0) {
                return;
            }
            std::array<pollfd, 2> requests = {
                {{fd, POLLOUT, 0}, {untilStop ? shared.wakeReadFd : -1, POLLIN, 0}}};
            const int ready = ::poll(requests.data(), requests.size(), patienceMs);
            if (ready == 0) {
                return;
            }
            if (ready > 0 && (requests[1].revents & POLLIN) != 0) {
                drainWakePipe();
            }
        } else if (!(written < 0 && errno == EINTR)) {
            return;
        }
    }
}

/// Gives the terminal back: attributes, alternate screen, cursor, keyboard settings.
/// Async-signal-safe.
void leaveTerminal() {
    writeAll(shared.restoring.data(), static_cast<std::size_t>(shared.restoringSize),
             kLeavePatienceMs, AtAStop::WriteOn);
    writeAll(kLeaveSequence, sizeof kLeaveSequence - 1, kLeavePatienceMs, AtAStop::WriteOn);
    // At once rather than after the output drains, which a terminal that does not read never
    // lets happen.
    if (shared.keyboardFd >= 0) {
        ::tcsetattr(shared.keyboardFd, TCSANOW, &shared.found);
    }
}

/// Takes the terminal (again). Async-signal-safe.
void enterTerminal() {
    if (shared.keyboardFd >= 0) {
        ::tcsetattr(shared.keyboardFd, TCSADRAIN, &shared.raw);
    }
    writeAll(kEnterSequence, sizeof kEnterSequence - 1, kLeavePatienceMs, AtAStop::WriteOn);
}

void wake() {
    const int fd = shared.wakeWriteFd;
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
    }
}

void onStopSignal(int signal) {
    const int savedErrno = errno;
    if (shared.stopRequested == 0) {
        shared.stopRequested = signal;
    }
    wake();
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    shared.resized = 1;
    wake();
    errno = savedErrno;
}

/// Takes the terminal again after a stop, and has the screen drawn anew. Async-signal-safe.
void takeTerminalAgain() {
    enterTerminal();
    shared.suspended = 0;
    shared.resumed = 1;
    shared.takings = shared.takings + 1;
    wake();
}

void installHandler(int signal, void (*handler)(int));

/// A stop from outside (Ctrl+Z is a key in raw mode): the shell gets a sane terminal while
/// the program stands still.
void onSuspend(int signal) {
    const int savedErrno = errno;
    if (shared.active != 0 && shared.suspended == 0) {
        leaveTerminal();
        shared.suspended = 1;
    }
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signal, &defaultAction, nullptr);
    sigset_t stopOnly;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, signal);
    ::sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);
    ::raise(signal);
    // Continued: SIGCONT, blocked while this handler runs, is pending, and its handler takes
    // the terminal again once this one returns. Without it the stop never happened: the kernel
    // drops it for a process group that no job-control shell could continue (a session
    // leader's, as `xterm -e` starts it), and the terminal is taken again at once.
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    if (sigismember(&pending, SIGCONT) == 0 && shared.active != 0 && shared.suspended != 0) {
        takeTerminalAgain();
    }
    installHandler(signal, onSuspend);
    errno = savedErrno;
}

void onContinue(int) {
    const int savedErrno = errno;
    if (shared.active != 0) {
        takeTerminalAgain();
    }
    errno = savedErrno;
}

/// A crash or SIGQUIT: the terminal is given back, then the signal takes its course.
void onFatal(int signal) {
    if (shared.active != 0) {
        leaveTerminal();
        shared.active = 0;
    }
    ::sigaction(signal, &shared.previous[static_cast<std::size_t>(signal)], nullptr);
    // Blocked while this handler runs, the signal strikes again as it returns.
    ::raise(signal);
}

bool isOneOf(int signal, const auto& signals) {
    for (const int s : signals) {
        if (s == signal) {
            return true;
        }
    }
    return false;
}

void installHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = shared.handled;
    // A request to end interrupts a write that waits for the terminal instead of resuming it.
    action.sa_flags = isOneOf(signal, kStopSignals) ? 0 : SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

/// Calls `visit` with every signal the session handles.
template <typename Visit>
void forEachHandledSignal(Visit visit) {
    for (const int signal : kStopSignals) {
        visit(signal);
    }
    for (const int signal : kScreenSignals) {
        visit(signal);
    }
    for (const int signal : kFatalSignals) {
        visit(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        visit(signal);
    }
}

void installHandlers() {
    sigemptyset(&shared.handled);
    forEachHandledSignal([](int signal) { sigaddset(&shared.handled, signal); });
    forEachHandledSignal([](int signal) {
        const auto index = static_cast<std::size_t>(signal);
        ::sigaction(signal, nullptr, &shared.previous[index]);
        // A signal ignored by whoever started the program (nohup) stays ignored.
        if (!isOneOf(signal, kScreenSignals) && shared.previous[index].sa_handler == SIG_IGN) {
            shared.installed[index] = false;
            return;
        }
        void (*handler)(int) = onFatal;
        if (isOneOf(signal, kStopSignals)) {
            handler = onStopSignal;
        } else if (signal == SIGWINCH) {
            handler = onResize;
        } else if (signal == SIGTSTP) {
            handler = onSuspend;
        } else if (signal == SIGCONT) {
            handler = onContinue;
        }
        installHandler(signal, handler);
        shared.installed[index] = true;
    });
}

void removeHandlers() {
    for (std::size_t signal = 1; signal < shared.installed.size(); ++signal) {
        if (shared.installed[signal]) {
            ::sigaction(static_cast<int>(signal), &shared.previous[signal], nullptr);
            shared.installed[signal] = false;
        }
    }
}

/// An exit() that skips the destructors still leaves the terminal as it was found.
void leaveAtExit() {
    if (shared.active != 0) {
        leaveTerminal();
        shared.active = 0;
    }
}

termios rawSettings(termios settings) {
    // Every key arrives as its bytes at once: no line editing, no echo, no signals from
    // Ctrl+C, Ctrl+Z or Ctrl+\, no flow control from Ctrl+S and Ctrl+Q, Enter as 13.
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                               ICRNL | IXON | IXOFF);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    settings.c_cflag |= CS8;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::open(int screenFd, int keyboardFd,
                                                       std::string& error) {
    if (shared.active != 0) {
        error = "the terminal is already in use by this program";
        return nullptr;
    }
    termios found{};
    if (keyboardFd >= 0 && ::tcgetattr(keyboardFd, &found) != 0) {
        error = std::string("cannot read the keyboard's terminal settings: ") +
                std::strerror(errno) + "; run bigdeal in a terminal";
        return nullptr;
    }
    std::array<int, 2> wakePipe{};
    if (::pipe2(wakePipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot set up the terminal's signal handling: ") +
                std::strerror(errno) + "; close some programs and try again";
        return nullptr;
    }
    shared.wakeReadFd = wakePipe[0];
    shared.wakeWriteFd = wakePipe[1];
    // The terminal opened once more, for writing without blocking: a terminal that stops
    // reading must not hold the program, and the flag belongs to this description alone,
    // not to the one that the shell shares.
    std::array<char, 256> name{};
    const int reopened = ::ttyname_r(screenFd, name.data(), name.size()) == 0
                             ? ::open(name.data(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)
                             : -1;
    shared.screenFd = reopened >= 0 ? reopened : screenFd;
    shared.screenReopened = reopened >= 0;
    shared.keyboardFd = keyboardFd;
    shared.found = found;
    shared.raw = rawSettings(found);
    shared.stopRequested = 0;
    shared.resized = 0;
    shared.resumed = 0;
    shared.suspended = 0;
    shared.restoringSize = 0;
    if (!shared.atExitRegistered) {
        std::atexit(leaveAtExit);
        shared.atExitRegistered = true;
    }
    installHandlers();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &shared.handled, &before);
    shared.active = 1;
    enterTerminal();
    ::sigprocmask(SIG_SETMASK, &before, nullptr);

    return std::make_unique<TerminalSession>(OpenKey{});
}

TerminalSession::~TerminalSession() {
    restore();
}

void TerminalSession::restore() {
    if (!owned_) {
        return;
    }
    owned_ = false;
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &shared.handled, &before);
    if (shared.active != 0) {
        if (shared.suspended == 0) {
            leaveTerminal();
        }
        shared.active = 0;
    }
    removeHandlers();
    if (shared.screenReopened) {
        ::close(shared.screenFd);
        shared.screenReopened = false;
    }
    shared.screenFd = -1;
    const int wakeWrite = shared.wakeWriteFd;
    shared.wakeWriteFd = -1;
    ::close(wakeWrite);
    ::close(shared.wakeReadFd);
    shared.wakeReadFd = -1;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TerminalSession::write(std::string_view bytes) const {
    if (owned_) {
        writeAll(bytes.data(), bytes.size(), -1, AtAStop::GiveUp);
    }
}

void TerminalSession::setRestoring(std::string_view bytes) {
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &shared.handled, &before);
    const std::size_t size = std::min(bytes.size(), shared.restoring.size() - 1);
    std::copy_n(bytes.begin(), size, shared.restoring.begin());
    shared.restoringSize = static_cast<std::sig_atomic_t>(size);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

int TerminalSession::signalFd() const {
    return shared.wakeReadFd;
}

SessionSignals TerminalSession::takeSignals() {
    drainWakePipe();
    SessionSignals signals;
    if (shared.resized != 0) {
        shared.resized = 0;
        signals.resized = true;
    }
    if (shared.resumed != 0) {
        shared.resumed = 0;
        signals.resumed = true;
    }
    return signals;
}

int TerminalSession::stopSignal() const {
    return shared.stopRequested;
}

}  // namespace bigdeal
