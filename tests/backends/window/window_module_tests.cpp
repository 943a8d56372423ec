// The window host is a module that the program loads only for a window: other runs map no SDL
// library, and a program without its module says so in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"
#include "support/ScopedVariable.h"
#include "support/TemporaryFolder.h"

namespace bigdeal::support {
namespace {

/// The dynamic loader's report of every library it maps, on standard error.
ProgramResult runReportingLibraries(const std::vector<std::string>& arguments) {
    ScopedVariable report("LD_DEBUG", "libs");
    return runBigdeal(arguments, "");
}

bool mapsSdl(const ProgramResult& result) {
    return result.standardError.find("libSDL2") != std::string::npos;
}

TEST(WindowModule, AHeadlessRunMapsNoSdlLibrary) {
    ProgramResult result = runReportingLibraries({"--headless", "--time", "12:00:00.00"});
    ASSERT_NE(result.standardError.find("libstdc++"), std::string::npos)
        << "the loader reported its libraries";
    EXPECT_FALSE(mapsSdl(result));
}

TEST(WindowModule, AWindowWithoutADisplayMapsNoSdlLibrary) {
    ScopedVariable display("DISPLAY", nullptr);
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    ProgramResult result = runReportingLibraries({"--window"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_FALSE(mapsSdl(result));
}

TEST(WindowModule, AProgramWithoutItsModuleSaysSoInOneLine) {
    TemporaryFolder folder;
    const std::filesystem::path program = folder.path() / "bin" / "bigdeal";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(BIGDEAL_BINARY, program);
    ScopedVariable display("DISPLAY", ":9999");
    ProgramResult result = runProgram(program, {"--window"}, "a");
    EXPECT_EQ(result.exitStatus, 1);
    const std::string& message = result.standardError;
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_NE(message.find("window module"), std::string::npos) << message;
    EXPECT_NE(message.find((folder.path() / "lib").string()), std::string::npos)
        << "names where it looked: " << message;
}

}  // namespace
}  // namespace bigdeal::support
