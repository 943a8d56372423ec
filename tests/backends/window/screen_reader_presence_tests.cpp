// The desktop's screen reader is told from the user's processes: a process of this user named
// as a screen reader, on the window's own display, in a folder laid out as /proc.
#include "backends/window/ScreenReaderPresence.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/TemporaryFolder.h"

namespace bigdeal::window {
namespace {

struct ProcessCase {
    const char* name;
    const char* folder;       ///< under the processes' folder
    const char* comm;         ///< the process's name
    std::string environment;  ///< its variables, each ended by a 0 byte
    bool ownUser;
    bool reader;
};

/// The window's desktop in every case.
const DesktopNames kDesktop{":1", "wayland-1"};

class ScreenReaderPresence : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(ScreenReaderPresence, IsAProcessOfThisUserNamedAsAScreenReaderOnThisDesktop) {
    const ProcessCase& process = GetParam();
    support::TemporaryFolder processes;
    const std::filesystem::path folder = processes.path() / process.folder;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "comm") << process.comm << "\n";
    std::ofstream(folder / "environ", std::ios::binary) << process.environment;
    uid_t user = ::getuid();
    if (!process.ownUser) {
        // Another user's process: the folder stays the test's, the user asked about changes.
        user += 1;
    }
    EXPECT_EQ(screenReaderRuns(processes.path(), user, kDesktop), process.reader);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Processes, ScreenReaderPresence,
    ::testing::Values(
        ProcessCase{"Orca", "4242", "orca", "HOME=/h\0DISPLAY=:1\0"s, true, true},
        ProcessCase{"OrcaOnTheDisplaysFirstScreen", "4242", "orca", "DISPLAY=:1.0\0"s, true, true},
        ProcessCase{"OrcaOnWayland", "4242", "orca", "WAYLAND_DISPLAY=wayland-1\0"s, true, true},
        ProcessCase{"OrcaOnAnotherDisplay", "4242", "orca", "DISPLAY=:10\0"s, true, false},
        ProcessCase{"OrcaWithoutADisplay", "4242", "orca", "HOME=/h\0"s, true, false},
        ProcessCase{"AnotherUsersOrca", "4242", "orca", "DISPLAY=:1\0"s, false, false},
        ProcessCase{"ANameThatHoldsOrca", "4242", "orca-helper", "DISPLAY=:1\0"s, true, false},
        ProcessCase{"NoProcessFolder", "orca", "orca", "DISPLAY=:1\0"s, true, false}),
    [](const auto& process) { return std::string(process.param.name); });

}  // namespace
}  // namespace bigdeal::window
