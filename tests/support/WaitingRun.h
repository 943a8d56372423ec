// A headless bigdeal started with its keys on a pipe, so that a test can change the world
// around it while it waits for them, then hand it the keys and see how it ends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/Descriptor.h"
#include "support/SpawnedProgram.h"
#include "support/TemporaryFolder.h"

namespace bigdeal::support {

class WaitingRun {
  public:
    /// Starts bigdeal with the arguments, in the environment given or the test's when none is;
    /// standard output goes to /dev/null.
    explicit WaitingRun(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment = {});

    bool started() const { return program_ && program_->started(); }
    /// Writes the keys and ends standard input; the exit status as `exitWithin` gives it.
    std::optional<int> finish(const std::string& keys);
    /// What it wrote on standard error.
    std::string errors() const;

  private:
    TemporaryFolder folder_;
    std::unique_ptr<Descriptor> keys_;
    std::unique_ptr<SpawnedProgram> program_;
};

}  // namespace bigdeal::support
