// The terminal host is a module that the program loads only for a terminal: other runs map
// neither libchafa nor the GLib and PCRE2 under it, and a program without its module says so
// in one line.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/ScopedVariable.h"
#include "support/TemporaryFolder.h"

namespace bigdeal::support {
namespace {

constexpr std::array<const char*, 3> kTerminalLibraries = {"libchafa", "libglib", "libpcre2"};

struct RunWithoutTerminal {
    const char* name;
    std::vector<std::string> arguments;
};

class TerminalLibraries : public ::testing::TestWithParam<RunWithoutTerminal> {};

TEST_P(TerminalLibraries, AreNotMapped) {
    ScopedVariable display("DISPLAY", nullptr);
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    // The dynamic loader reports every library it maps on standard error.
    ScopedVariable report("LD_DEBUG", "libs");
    const ProgramResult result = runBigdeal(GetParam().arguments, "");
    ASSERT_NE(result.standardError.find("libstdc++"), std::string::npos)
        << "the loader reported its libraries";
    for (const char* library : kTerminalLibraries) {
        EXPECT_EQ(result.standardError.find(library), std::string::npos) << library;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TerminalLibraries,
    ::testing::Values(RunWithoutTerminal{"Headless", {"--headless", "--time", "12:00:00.00"}},
                      RunWithoutTerminal{"WindowWithoutDisplay", {"--window"}},
                      RunWithoutTerminal{"AutomaticWithoutTerminal", {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TerminalModule, AProgramWithoutItsModuleSaysSoInOneLine) {
    TemporaryFolder folder;
    const std::filesystem::path program = folder.path() / "bin" / "bigdeal";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(BIGDEAL_BINARY, program);
    const ProgramResult result = runProgram(program, {"--terminal"}, "a");
    EXPECT_EQ(result.exitStatus, 1);
    const std::string& message = result.standardError;
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_NE(message.find("terminal module"), std::string::npos) << message;
    EXPECT_NE(message.find((folder.path() / "lib").string()), std::string::npos)
        << "names where it looked: " << message;
}

}  // namespace
}  // namespace bigdeal::support
