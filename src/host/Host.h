// The one interface between the console and the machine it runs on. Each backend (window,
// terminal, headless, web page) implements it; the console knows nothing else of them.
#pragma once

#include <poll.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "host/Frame.h"
#include "host/TimeOfDay.h"

namespace bigdeal {

/// The answer to a keyboard request.
struct KeyInput {
    enum class Kind {
        Key,   ///< a key text is in `text`
        None,  ///< no key is waiting (only from pollKey)
        End,   ///< input is over: end of standard input, window closed, or a signal to stop
    };
    Kind kind = Kind::None;
    /// One byte, or the byte 0 and a PC scan code ("\0\0" is Ctrl+Break).
    std::string text;
};

/// What a host, or a host in front of it (a replay, a record), throws when the game cannot go
/// on: the keys cannot be read (KeyReadError, status 1), a dump or the record cannot be written
/// (DumpError, RecordError, status 2), a signal asks the program to end (EndingSignal). Nothing
/// but main catches it: main restores the host, writes the message as one line on standard
/// error and ends with the status, or by the signal.
class HostError : public std::runtime_error {
  public:
    HostError(const std::string& message, int exitStatus)
        : std::runtime_error(message), exitStatus_(exitStatus) {}

    int exitStatus() const { return exitStatus_; }
    /// The signal that ends the program, so that whoever started it sees how it ended; 0 when
    /// it ends with the exit status.
    int endingSignal() const { return endingSignal_; }

  protected:
    HostError(int endingSignal, int exitStatus)
        : std::runtime_error(""), exitStatus_(exitStatus), endingSignal_(endingSignal) {}

  private:
    int exitStatus_;
    int endingSignal_ = 0;
};

/// A signal to end (SIGTERM, SIGHUP) arrived while the host had the screen or the keyboard:
/// once they are given back, the program ends by that signal. Its status, 128 + the signal's
/// number, is what a shell reports for it.
struct EndingSignal : HostError {
    explicit EndingSignal(int signal) : HostError(signal, 128 + signal) {}
};

class Host {
  public:
    virtual ~Host() = default;

    /// Shows the frame. Called before every wait, while a line is edited after each change,
    /// and once at the end of the program before `restore`.
    virtual void present(const Frame& frame) = 0;

    /// False for a host that looks only at the waits and the end: the console then spares it
    /// the frames of every change while a line is edited.
    virtual bool wantsEditFrames() const { return true; }

    /// False for a host that never looks at `Frame::cells`: the console then skips reading the
    /// text grid back from the pixels, which costs more than all the drawing of a screen.
    virtual bool wantsCellReadings() const { return true; }

    /// The next key if one is waiting; never blocks.
    virtual KeyInput pollKey() = 0;

    /// The next key, blocking without using the processor until one arrives or input ends.
    virtual KeyInput waitKey() = 0;

    /// The next key as waitKey gives it, or None as soon as `fd` has something to read (or has
    /// hung up), whichever comes first; blocks without using the processor, and ends as
    /// waitKey does. A host in front of this one waits so for what it reads itself (a replay
    /// from a pipe) while the person's keys and the signals to end are still taken. One that
    /// no person watches has nothing else to wait for.
    virtual KeyInput waitKeyOrInput(int fd) {
        pollfd request{fd, POLLIN, 0};
        ::poll(&request, 1, -1);
        return {KeyInput::Kind::None, {}};
    }

    /// Drops the keys typed ahead and not yet read.
    virtual void discardTypedAhead() = 0;

    /// The console bell.
    virtual void bell() = 0;

    /// Lets the time pass without using the processor. A host that must keep answering its
    /// own events meanwhile (a web page) sleeps its own way.
    virtual void pause(std::chrono::milliseconds duration) {
        std::this_thread::sleep_for(duration);
    }

    /// True when keyboard and screen are a console that a person watches; false when input
    /// is redirected (a script or a pipe).
    virtual bool isInteractive() const = 0;

    /// Returns the display and the keyboard to how they were found at start. Idempotent;
    /// destructors call it too.
    virtual void restore() = 0;

    /// The time of day, which the console reads once to seed its random numbers: the local
    /// time, unless the host plays a game at a given time (a replay, `--time`, a test).
    virtual TimeOfDay clock() const { return localTimeOfDay(); }
};

}  // namespace bigdeal
