// Without a desktop to show it on, --window says so in one line and exits with status 1; with
// one, the program started without a host option plays in a window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "VirtualDisplay.h"
#include "support/RunProgram.h"
#include "support/ScopedVariable.h"
#include "support/SpawnedProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {
namespace {

// Starts the whole program and judges it by its exit status, its standard error and the window it
// opens. The parameterized test sets the display variables around a run with --window; the other
// test brings up a virtual display and spawns the program with an environment that names it, then
// finds the window and asks it to close.
struct NoDisplayCase {
    const char* name;
    const char* display;  ///< nullptr: not set
};

class WithoutADisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutADisplay, TheWindowOptionFailsWithOneLineAndStatusOne) {
    ScopedVariable display("DISPLAY", GetParam().display);
    // A Wayland session or a preset SDL video driver could give the program a window whatever
    // DISPLAY holds, so neither may be set.
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    ProgramResult result = runBigdeal({"--window", "--time", "12:00:00.00"}, "a");
    EXPECT_EQ(result.exitStatus, 1);
    const std::string& message = result.standardError;
    // Must come before the newline check: for an empty message find() gives npos and size() - 1
    // wraps round to the same value, so the comparison would pass.
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_NE(message.find("window"), std::string::npos) << message;
    EXPECT_NE(message.find("--terminal"), std::string::npos) << "says what to do: " << message;
}

INSTANTIATE_TEST_SUITE_P(Displays, WithoutADisplay,
                         ::testing::Values(NoDisplayCase{"Unset", nullptr},
                                           NoDisplayCase{"Empty", ""},
                                           NoDisplayCase{"Unreachable", ":9999"}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& param) {
                             return param.param.name;
                         });

TEST(AutomaticHost, ADesktopGetsAWindowEvenWithoutATerminal) {
    if (!toolExists("Xvfb")) {
        GTEST_SKIP() << "Xvfb is needed (Debian package xvfb)";
    }
    VirtualDisplay display(800, 600);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    TemporaryFolder folder;
    // One descriptor serves as both standard input and output, so neither is a terminal; standard
    // error goes to a file that the failure message below can quote.
    const int nothing = ::open("/dev/null", O_RDWR);
    const int errors = ::open((folder.path() / "errors").c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<std::string> environment =
        desktopEnvironment({"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
    SpawnedProgram program({"--time", "12:00:00.00"}, environment, {nothing, nothing, errors});
    ::close(nothing);
    ::close(errors);
    ASSERT_TRUE(program.started());
    const auto window = display.findWindow("Big Deal", static_cast<int>(settleLimit().count()));
    ASSERT_TRUE(window) << "no window; standard error: " << readFile(folder.path() / "errors");
    display.requestClose(*window);
    EXPECT_EQ(program.exitWithin(settleLimit()), 0);
}

}  // namespace
}  // namespace bigdeal::support
