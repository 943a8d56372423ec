// Runs a program to its end as a user would, with a key script on standard input, and keeps
// what it wrote: the built bigdeal, a copy of it, or a tool found on PATH.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/SpawnedProgram.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {

struct ProgramResult {
    int exitStatus = -1;    ///< −1 when it did not exit normally
    int signal = 0;         ///< the signal that ended it, if one did
    bool timedOut = false;  ///< it was still running at the deadline and was killed
    std::string standardOutput;
    std::string standardError;
};

/// Runs the launch's program with the script on standard input (its streams are the run's
/// own) and waits for it, killing it when it runs longer than the timeout.
ProgramResult runProgram(Launch launch, const std::string& script,
                         std::chrono::milliseconds timeout);

/// Runs bigdeal with the arguments and the script on standard input.
ProgramResult runBigdeal(const std::vector<std::string>& arguments, const std::string& script,
                         std::chrono::milliseconds timeout = runLimit());

/// The same for the program at `path`, a copy of bigdeal's.
ProgramResult runProgram(const std::filesystem::path& path,
                         const std::vector<std::string>& arguments, const std::string& script);

/// Runs a tool (its name and arguments; the name looked for on PATH) with nothing on standard
/// input, in the environment given or the test's when none is.
ProgramResult runCommand(const std::vector<std::string>& words,
                         const std::vector<std::string>& environment = {},
                         std::chrono::milliseconds timeout = settleLimit());

}  // namespace bigdeal::support
