// A folder of a test's own under the system's temporary folder.
#pragma once

#include <filesystem>

namespace bigdeal::support {

/// A fresh, empty folder, removed with everything in it by the destructor.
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

}  // namespace bigdeal::support
