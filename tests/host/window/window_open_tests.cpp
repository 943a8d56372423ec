// Without a desktop to show it on, --window says so in one line and exits with status 1.
#include <gtest/gtest.h>

#include <string>

#include "scoped_variable.h"
#include "support/RunProgram.h"

namespace bigdeal::testing {
namespace {

struct NoDisplayCase {
    const char* name;
    // An empty string is a case of its own: the variable exists but names no display.
    const char* display;  ///< nullptr: not set
};

class WithoutADisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutADisplay, TheWindowOptionFailsWithOneLineAndStatusOne) {
    ScopedVariable display("DISPLAY", GetParam().display);
    // Both are unset in every case so that neither a Wayland session nor a video driver forced
    // from outside can give the program a window; DISPLAY alone varies.
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    ProgramResult result = runBigdeal({"--window", "--time", "12:00:00.00"}, "a");
    EXPECT_EQ(result.exitStatus, 1);
    const std::string& message = result.standardError;
    ASSERT_FALSE(message.empty());
    // The first line feed must be the last character, so a second line or a missing line feed
    // fails. An empty message has to be ruled out before: size() - 1 would wrap round to npos,
    // which is also what find returns then.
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

}  // namespace
}  // namespace bigdeal::testing
