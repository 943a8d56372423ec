// Runs the built bigdeal program with arguments and a key script, as a user would.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bigdeal::testing {

struct ProgramResult {
    int exitStatus = -1;  ///< −1 when it did not exit normally
    std::string standardOutput;
    std::string standardError;
};

/// Runs bigdeal with the arguments, the script on standard input, and waits for it.
ProgramResult runBigdeal(const std::vector<std::string>& arguments, const std::string& script);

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
