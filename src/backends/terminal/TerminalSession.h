// The terminal taken over for the run: the keyboard in raw mode, the alternate screen, the
// cursor hidden; and the signal handlers that give the terminal back on every way out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bigdeal {

/// What the signals asked for since the last look.
struct SessionSignals {
    bool resized = false;  ///< the terminal changed its size
    bool resumed = false;  ///< the program was continued after a stop; the screen is lost
};

/// Owns the terminal from `open` to `restore`. One session at a time: the signal handlers
/// work on it.
class TerminalSession {
    /// Only `open` makes sessions.
    struct OpenKey {
        explicit OpenKey() = default;
    };

  public:
    /// Takes the terminal on `screenFd`, and the keyboard terminal `keyboardFd` (−1 when
    /// the keys do not come from a terminal). nullptr and a one-line message in `error` when
    /// it cannot be taken.
    static std::unique_ptr<TerminalSession> open(int screenFd, int keyboardFd, std::string& error);

    explicit TerminalSession(OpenKey) : owned_(true) {}
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    /// Gives the terminal back as it was found and removes the signal handlers. Idempotent.
    void restore();

    /// Writes the bytes to the screen, in one write() whenever the terminal takes them all;
    /// waits while the terminal is full, but not once the program is asked to end.
    void write(std::string_view bytes) const;

    /// Bytes that give back a setting of the terminal that the program changed, written on
    /// every way out before the rest; at most 15 bytes.
    void setRestoring(std::string_view bytes);

    /// A descriptor that becomes readable when a signal arrives.
    int signalFd() const;

    /// Takes what the signals asked for since the last call and empties `signalFd`.
    SessionSignals takeSignals();

    /// The first of SIGINT, SIGTERM and SIGHUP to arrive, once one has: the program is to
    /// end. 0 before.
    int stopSignal() const;

  private:
    bool owned_;
};

}  // namespace bigdeal
