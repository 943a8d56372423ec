// Every way the program ends, in one place: the normal end, the break of a line input and a
// run-time error; the last key a person at the console presses after the two failures; and the
// display restored before main gets the exit status.
#include <chrono>
#include <string>

#include "console/Console.h"
#include "console/ProgramEnd.h"
#include "pc/Cp437.h"

namespace bigdeal {

namespace {

/// Long enough that a key still held down when the message appears does not dismiss it.
constexpr std::chrono::milliseconds kPauseBeforeKey{500};

}  // namespace

void Console::endProgram() {
    finish(0, {});
}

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

void Console::raiseRuntimeError(RuntimeError error, std::string_view where) {
    const Text message = runtimeErrorMessage(error) + " in " + Text(where);
    lineEnd();
    printText(message, PrintEnd::LineEnd);
    if (host_.isInteractive()) {
        pressAnyKey();
    }
    // A failure must not look like success to whoever started the program: exit status 1.
    finish(1, "bigdeal: run-time error " + std::to_string(static_cast<int>(error)) + ": " +
                  cp437ToUtf8(message));
}

void Console::finish(int exitStatus, std::string report) {
    present(WaitKind::End);
    if (display_.info->mode != ScreenMode::StartupText) {
        enterMode(ScreenMode::StartupText);
    }
    host_.restore();
    throw ProgramEnd{exitStatus, std::move(report)};
}

}  // namespace bigdeal
