// The record file of a show to be continued, read whole before anything is shown.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bigdeal {

/// The record at `path` up to the end of its last whole key; nullopt and a one-line message
/// when it cannot be read or is no record this program plays.
std::optional<std::string> readRecordToContinue(const std::filesystem::path& path,
                                                std::string& error);

}  // namespace bigdeal
