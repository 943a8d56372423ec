#include "host/PngWriter.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace bigdeal {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool writePng(const std::filesystem::path& path, int width, int height,
              std::span<const std::uint8_t> rgb, std::string& error) {
    const std::filesystem::path temporary =
        path.parent_path() /
        ("." + path.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    // O_EXCL with O_NOFOLLOW: never write through a link or into a file someone else made.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "wb"));
    if (!file) {
        error = temporary.string() + ": " + std::strerror(errno);
        ::close(fd);
        std::filesystem::remove(temporary);
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const bool written =
        png_image_write_to_stdio(&image, file.get(), 0, rgb.data(), 0, nullptr) != 0;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        error = path.string() + ": " + (written ? std::strerror(errno) : image.message);
        std::filesystem::remove(temporary);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        error = path.string() + ": " + renameError.message();
        std::filesystem::remove(temporary);
        return false;
    }
    return true;
}

}  // namespace bigdeal
