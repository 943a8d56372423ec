/*
 * Keeps a pipe's write end open so the program waits on input until finish() writes and closes it;
 * standard error goes to a file that errors() reads back.
 */
#include "support/WaitingRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {

WaitingRun::WaitingRun(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment) {
    std::array<int, 2> pipe{-1, -1};
    // Close-on-exec keeps the write end out of the program, which would otherwise never see its
    // input end.
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
        // program_ stays null, so finish() returns nullopt.
        return;
    }
    const Descriptor input(pipe[0]);
    keys_ = std::make_unique<Descriptor>(pipe[1]);
    const Descriptor errors(
        ::open((folder_.path() / "errors").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    program_ = std::make_unique<SpawnedProgram>(Launch{.arguments = arguments,
                                                       .environment = environment,
                                                       .streams = {input.get(), -1, errors.get()}});
}

std::optional<int> WaitingRun::finish(const std::string& keys) {
    if (!started() ||
        ::write(keys_->get(), keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        return std::nullopt;
    }
    // Must precede the wait: a program reading to end of input would block.
    keys_->close();
    return program_->exitWithin(runLimit());
}

std::string WaitingRun::errors() const {
    return readFile(folder_.path() / "errors");
}

}  // namespace bigdeal::support
