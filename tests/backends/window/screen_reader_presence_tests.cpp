// The desktop's screen reader is told from the user's processes: a process of this user named
// as a screen reader, in a folder laid out as /proc.
#include "backends/window/ScreenReaderPresence.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/TemporaryFolder.h"

namespace bigdeal::window {
namespace {

struct ProcessCase {
    const char* name;
    const char* folder;  ///< under the processes' folder
    const char* comm;    ///< the process's name
    bool ownUser;
    bool reader;
};

class ScreenReaderPresence : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(ScreenReaderPresence, IsAProcessOfThisUserNamedAsAScreenReader) {
    const ProcessCase& process = GetParam();
    support::TemporaryFolder processes;
    const std::filesystem::path folder = processes.path() / process.folder;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "comm") << process.comm << "\n";
    uid_t user = ::getuid();
    if (!process.ownUser) {
        // Another user's process: the folder stays the test's, the user asked about changes.
        user += 1;
    }
    EXPECT_EQ(screenReaderRuns(processes.path(), user), process.reader);
}

INSTANTIATE_TEST_SUITE_P(
    Processes, ScreenReaderPresence,
    ::testing::Values(ProcessCase{"Orca", "4242", "orca", true, true},
                      ProcessCase{"AnotherUsersOrca", "4242", "orca", false, false},
                      ProcessCase{"ANameThatHoldsOrca", "4242", "orca-helper", true, false},
                      ProcessCase{"NoProcessFolder", "orca", "orca", true, false}),
    [](const auto& process) { return std::string(process.param.name); });

}  // namespace
}  // namespace bigdeal::window
