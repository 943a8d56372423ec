// The one interface between the console and the machine it runs on. Each backend (window,
// terminal, headless, web page) implements it; the console knows nothing else of them.
#pragma once

#include <chrono>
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
