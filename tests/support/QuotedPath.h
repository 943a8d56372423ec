// A path as the program's messages show it, for tests whose paths hold nothing to escape.
#pragma once

#include <filesystem>
#include <string>

namespace bigdeal::support {

inline std::string inQuotes(const std::filesystem::path& path) {
    return '"' + path.string() + '"';
}

}  // namespace bigdeal::support
