/*
 * Starts a program with its output and error on two pipes, gathers both while it runs, and reports
 * how it ended. The public entry points differ only in the launch and standard input they prepare;
 * they all end in `run`. One deadline covers both the collecting and the wait for the exit.
 * Reading both pipes in turn keeps a program that fills one of them from blocking while the test
 * waits on the other.
 */
#include "support/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "files/Descriptor.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal::support {

namespace {

/// A pipe whose ends close when it goes; the test reads, the program writes.
struct Pipe {
    Pipe() {
        std::array<int, 2> ends{-1, -1};
        // Close-on-exec keeps stray copies of the ends out of started programs. If the call fails,
        // both ends stay −1.
        if (::pipe2(ends.data(), O_CLOEXEC) == 0) {
            ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        }
        reading = std::make_unique<Descriptor>(ends[0]);
        writing = std::make_unique<Descriptor>(ends[1]);
    }
    std::unique_ptr<Descriptor> reading;
    std::unique_ptr<Descriptor> writing;
};

/// Reads what is there now; false once the writing end is closed.
bool readAvailable(int fd, std::string& into) {
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count > 0) {
            into.append(buffer.data(), static_cast<std::size_t>(count));
        } else {
            // A count of 0 is end of file. EAGAIN means the non-blocking pipe is empty for now,
            // and EINTR that a signal cut the read short; both leave the stream open for the next
            // round.
            return count < 0 && (errno == EAGAIN || errno == EINTR);
        }
    }
}

/// Collects the program's output and error until both are closed or the program has ended;
/// a program that leaves something running that holds them open does not hold the test up.
void collect(SpawnedProgram& program, Pipe& output, Pipe& error, ProgramResult& result,
             std::chrono::steady_clock::time_point deadline) {
    std::array<bool, 2> open{true, true};
    while ((open[0] || open[1]) && std::chrono::steady_clock::now() < deadline) {
        std::array<pollfd, 2> ready{pollfd{output.reading->get(), POLLIN, 0},
                                    pollfd{error.reading->get(), POLLIN, 0}};
        ::poll(ready.data(), ready.size(), 20);
        open[0] = open[0] && readAvailable(output.reading->get(), result.standardOutput);
        open[1] = open[1] && readAvailable(error.reading->get(), result.standardError);
        // The exit is checked after the reads, so the program may have written more in between.
        // The two reads below fetch that rest before returning.
        if ((open[0] || open[1]) && program.exitWithin(std::chrono::milliseconds(0))) {
            readAvailable(output.reading->get(), result.standardOutput);
            readAvailable(error.reading->get(), result.standardError);
            return;
        }
    }
}

/// Runs the program with standard input from the descriptor (−1: /dev/null).
ProgramResult run(Launch launch, int input, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ProgramResult result;
    Pipe output;
    Pipe error;
    launch.streams = {input, output.writing->get(), error.writing->get()};
    SpawnedProgram program(launch);
    // The test's own copies of the writing ends must go, or the pipes would never report end of
    // file.
    output.writing->close();
    error.writing->close();
    if (!program.started()) {
        return result;
    }
    collect(program, output, error, result, deadline);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Collecting may have used up the time, making the remainder negative. It is raised to 0,
    // which still allows one check for a program that has just ended.
    const std::optional<int> status =
        program.exitWithin(std::max(left, std::chrono::milliseconds(0)));
    if (!status) {
        result.timedOut = true;
        program.kill();
    }
    result.exitStatus = status.value_or(-1);
    result.signal = program.endingSignal();
    return result;
}

}  // namespace

ProgramResult runProgram(Launch launch, const std::string& script,
                         std::chrono::milliseconds timeout) {
    // The script goes through a file, so its length cannot block the test as a full pipe would,
    // and the program meets end of file after the last key. The folder lives until the run
    // returns.
    TemporaryFolder io;
    writeFile(io.path() / "input", script);
    const Descriptor input(::open((io.path() / "input").c_str(), O_RDONLY | O_CLOEXEC));
    return run(std::move(launch), input.get(), timeout);
}

ProgramResult runBigdeal(const std::vector<std::string>& arguments, const std::string& script,
                         std::chrono::milliseconds timeout) {
    return runProgram(Launch{.arguments = arguments}, script, timeout);
}

ProgramResult runProgram(const std::filesystem::path& path,
                         const std::vector<std::string>& arguments, const std::string& script) {
    return runProgram(Launch{.program = path, .arguments = arguments}, script, runLimit());
}

ProgramResult runCommand(const std::vector<std::string>& words,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout) {
    // Without this, taking the first word of an empty list would be undefined.
    if (words.empty()) {
        return {};
    }
    Launch launch{.program = words.front(),
                  .arguments = {words.begin() + 1, words.end()},
                  .environment = environment};
    return run(launch, -1, timeout);
}

}  // namespace bigdeal::support
