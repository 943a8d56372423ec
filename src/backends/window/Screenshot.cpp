// Claims a numbered name with an exclusive create, then fills it through the PNG writer.
#include "backends/window/Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "files/PngWriter.h"
#include "files/QuotedText.h"

namespace bigdeal::window {

namespace {

constexpr int kLastNumber = 9999;

std::filesystem::path numberedName(const std::filesystem::path& folder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "bigdeal-%04d.png", number);
    return folder / name;
}

}  // namespace

std::optional<std::filesystem::path> saveScreenshot(const RgbPicture& picture,
                                                    const std::filesystem::path& folder,
                                                    std::string& error) {
    for (int number = 1; number <= kLastNumber; ++number) {
        std::filesystem::path path = numberedName(folder, number);
        // Creating the file exclusively claims the name even against another program saving
        // at the same moment; the writer then replaces the empty file in one rename.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            error = "cannot save the screenshot " + inQuotes(path.string()) + ": " +
                    std::strerror(errno) + "; check that the folder is writable";
            return std::nullopt;
        }
        ::close(fd);
        if (!writePng(path, picture.width, picture.height, picture.rgb, error)) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            error = "cannot save the screenshot " + error + "; check that the folder is writable";
            return std::nullopt;
        }
        return path;
    }
    error = "cannot save the screenshot: bigdeal-0001.png to bigdeal-9999.png all exist in " +
            inQuotes(folder.string()) + "; move some away";
    return std::nullopt;
}

}  // namespace bigdeal::window
