// Files and texts as the tests read them: whole files, lines, files another program writes.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bigdeal::support {

/// The whole contents of a file; "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

/// Makes the file hold exactly the contents.
void writeFile(const std::filesystem::path& path, const std::string& contents);

/// The lines of a text without their line ends; a last line without one counts too.
std::vector<std::string> lines(const std::string& text);

/// The number of characters of a UTF-8 text.
std::size_t characterCount(const std::string& utf8);

/// Polls until the file ends with a line end, as a file that another program writes whole
/// does; its contents then, or "" when that does not happen within the timeout.
std::string waitForFile(const std::filesystem::path& path, std::chrono::milliseconds timeout);

}  // namespace bigdeal::support
