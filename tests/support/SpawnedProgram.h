// A program started by a test, bigdeal or a tool, that never outlives the test: the destructor
// kills it if it still runs and waits for it, and it is killed too when the test program dies
// first (a test's time limit ran out), so that nothing of a test is left running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bigdeal::support {

/// Where a started program's standard input, output and error go: open descriptors of the
/// test, which the program gets as its 0, 1 and 2; −1 is /dev/null.
struct StandardStreams {
    int input = -1;
    int output = -1;
    int error = -1;
};

/// What to start, and how.
struct Launch {
    /// The built bigdeal unless set; a name without a slash is looked for on PATH.
    std::filesystem::path program{};
    std::vector<std::string> arguments{};
    /// Exactly the program's environment (NAME=value each); that of the test when empty.
    std::vector<std::string> environment{};
    StandardStreams streams{};
    /// Open descriptors of the test that the program gets as its 3, 4, …
    std::vector<int> passed{};
    /// The program's working folder; the test's when empty.
    std::filesystem::path folder{};
    /// In a process group of its own, which is killed whole: nothing the program starts is left.
    bool ownGroup = false;
    /// In a session of its own, whose controlling terminal is its standard input, as a program
    /// started in a terminal window has it.
    bool ownSession = false;
};

class SpawnedProgram {
  public:
    explicit SpawnedProgram(const Launch& launch);
    /// Starts bigdeal with the arguments, in exactly this environment.
    SpawnedProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, StandardStreams streams);
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;
    ~SpawnedProgram();

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    /// The exit status once it has exited, waiting up to the timeout; nullopt when it still
    /// runs then, and −1 when it was ended by a signal.
    std::optional<int> exitWithin(std::chrono::milliseconds timeout);
    /// The signal that ended it; 0 while it runs and after a normal exit.
    int endingSignal() const { return signal_; }

    /// Sends the signal to the program (to its whole group when it has one); false when it
    /// cannot be sent.
    bool sendSignal(int signal) const;
    /// Kills the program (and its group) and waits for it.
    void kill();
    /// True once no process of the program's own group is left.
    bool groupGone() const;

  private:
    pid_t pid_ = -1;
    bool ownGroup_ = false;
    std::optional<int> status_;
    int signal_ = 0;
};

/// The environment of the test program.
std::vector<std::string> currentEnvironment();

/// The environment of the test program with the variables named here removed and the
/// settings (NAME=value each) put in place of those of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& removed = {});

/// The environment of the test program without the variables named here.
std::vector<std::string> environmentWithout(const std::vector<std::string>& names);

/// The program of that name in a folder of PATH; empty when there is none.
std::filesystem::path findOnPath(const std::string& name);

/// True when a program of that name is found on PATH.
bool toolExists(const std::string& name);

}  // namespace bigdeal::support
