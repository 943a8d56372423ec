// How the program ends: the run-time errors of the console, and the unwinding to main.
#pragma once

#include <string>

namespace bigdeal {

/// The run-time errors, by number.
enum class RuntimeError {
    IllegalFunctionCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    DivisionByZero = 11,
};

/// The message of a run-time error, in code page 437.
std::string runtimeErrorMessage(RuntimeError error);

/// Thrown by the console once the program has ended: the display is restored, and main
/// returns the exit status. Nothing else catches it.
struct ProgramEnd {
    int exitStatus = 0;
    /// A line for standard error (UTF-8), empty for a normal end.
    std::string report;
};

}  // namespace bigdeal
