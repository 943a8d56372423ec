// The end of the program: the normal end, and the report of a run-time error.
#include "console/ProgramEnd.h"

#include "console/Console.h"
#include "console/Cp437.h"

namespace bigdeal {

std::string runtimeErrorMessage(RuntimeError error) {
    switch (error) {
        case RuntimeError::IllegalFunctionCall:
            return cp437("Unzulässiger Funktionsaufruf");
        case RuntimeError::Overflow:
            return cp437("Überlauf");
        case RuntimeError::OutOfMemory:
            return cp437("Speicherkapazität reicht nicht aus");
        case RuntimeError::DivisionByZero:
            return cp437("Division durch Null");
    }
    return {};
}

void Console::endProgram() {
    finish(0, {});
}

void Console::raiseRuntimeError(RuntimeError error, std::string_view where) {
    const Text message = runtimeErrorMessage(error) + " in " + Text(where);
    lineEnd();
    printText(message, true);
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
