/*
 * Reads and writes whole files in binary mode, so bytes pass unchanged, and takes texts apart into
 * lines and characters. waitForFile builds on readFile, whose empty result for an unreadable file
 * lets it keep polling until the file appears.
 */
#include "support/TextFiles.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace bigdeal::support {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    // The stream is a temporary, so the file is flushed and closed before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a", and an empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        result.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
}

std::size_t characterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        // Bytes of the form 10xxxxxx continue a character and are not counted: "é", the bytes C3
        // A9, counts once.
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::string waitForFile(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string contents = readFile(path);
        if (!contents.empty() && contents.back() == '\n') {
            return contents;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace bigdeal::support
