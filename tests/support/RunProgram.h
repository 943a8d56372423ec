// Runs the built bigdeal program with arguments and a key script, as a user would.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace bigdeal::testing {

struct ProgramResult {
    int exitStatus = -1;    ///< −1 when it did not exit normally
    int signal = 0;         ///< the signal that ended it, if one did
    bool timedOut = false;  ///< it was still running at the deadline and was killed
    std::string standardOutput;
    std::string standardError;
};

/// Runs bigdeal with the arguments, the script on standard input, and waits for it, killing
/// it when it runs longer than the timeout.
ProgramResult runBigdeal(const std::vector<std::string>& arguments, const std::string& script,
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

/// The same for the program at `path`, a copy of bigdeal's.
ProgramResult runProgram(const std::filesystem::path& path,
                         const std::vector<std::string>& arguments, const std::string& script,
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

/// A fresh, empty folder under the system's temporary folder, removed by the destructor.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// The whole contents of a file.
std::string readFile(const std::filesystem::path& path);

}  // namespace bigdeal::testing
