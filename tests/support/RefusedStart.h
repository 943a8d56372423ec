// What a run that the program refuses to start must show (header-only: it checks with
// GoogleTest's own assertions).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/RunProgram.h"

namespace bigdeal::support {

/// The program refused to start: exit 2, one line on standard error that begins so, and not
/// even the dump folder made.
inline void expectRefused(const ProgramResult& result, const std::string& begins,
                          const std::filesystem::path& dumps) {
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(std::ranges::count(result.standardError, '\n'), 1) << result.standardError;
    EXPECT_TRUE(result.standardError.starts_with("bigdeal: " + begins)) << result.standardError;
    EXPECT_FALSE(std::filesystem::exists(dumps)) << "something was shown";
}

}  // namespace bigdeal::support
