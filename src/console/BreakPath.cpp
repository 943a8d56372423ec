// The break of a line input, and the last key a person at the console presses before the
// program ends after a break or a run-time error.
#include <chrono>

#include "console/Console.h"

namespace bigdeal {

namespace {

/// Long enough that a key still held down when the message appears does not dismiss it.
constexpr std::chrono::milliseconds kPauseBeforeKey{500};

}  // namespace

void Console::breakProgram() {
    // The line editor has put the cursor behind the end of the line.
    host_.discardTypedAhead();
    writeText(cp437("*Unterbrochen*"));
    if (host_.isInteractive()) {
        pressAnyKey();
    }
    finish(0, {});
}

void Console::pressAnyKey() {
    lineEnd();
    writeText(cp437("Beliebige Taste zum Fortsetzen drücken"));
    present(WaitKind::Key);
    host_.pause(kPauseBeforeKey);
    host_.discardTypedAhead();
    // The end of input ends the wait as well; the program ends either way.
    host_.waitKey();
    lineEnd();
}

}  // namespace bigdeal
