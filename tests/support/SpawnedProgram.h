// The built bigdeal program started with standard streams and an environment of the test's
// choosing, and never outliving the test: the destructor kills it if it still runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bigdeal::testing {

/// Where a started program's standard input, output and error go: open descriptors of the
/// test, which the program gets as its 0, 1 and 2.
struct StandardStreams {
    int input = -1;
    int output = -1;
    int error = -1;
};

class SpawnedProgram {
  public:
    /// Starts bigdeal with the arguments, in exactly this environment (NAME=value each).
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

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

/// The environment of the current process without the variables named here.
std::vector<std::string> environmentWithout(const std::vector<std::string>& names);

}  // namespace bigdeal::testing
