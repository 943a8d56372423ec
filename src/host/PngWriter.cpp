/*
 * Encodes pixels as a PNG that appears under its final name only once it is whole. The two public
 * functions differ in the png_image they fill in, direct RGB or colour numbers with a colour map;
 * writeImage does the rest, from the temporary through encoding and close to the rename. When a
 * step fails, the caller gets false and a message in error.
 */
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

// Writes the image through a temporary file in the same folder, renamed at the end.
bool writeImage(const std::filesystem::path& path, png_image& image,
                std::span<const std::uint8_t> pixels, const void* colourMap, std::string& error) {
    const std::filesystem::path temporary = temporarySibling(path);
    // O_EXCL with O_NOFOLLOW: never write through a link or into a file someone else made.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    // On success the FILE takes over the descriptor; when fdopen fails it has not, so that branch
    // closes fd itself.
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "wb"));
    if (!file) {
        error = temporary.string() + ": " + std::strerror(errno);
        ::close(fd);
        std::filesystem::remove(temporary);
        return false;
    }
    image.version = PNG_IMAGE_VERSION;
    // Screens compress well anyway; speed matters more for dumps at every wait.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // The second 0 is the row stride: libpng then takes the rows as packed, with no gap between
    // them.
    const bool written =
        png_image_write_to_stdio(&image, file.get(), 0, pixels.data(), 0, colourMap) != 0;
    // fclose flushes what is still buffered, so a full disk may show only here. The release keeps
    // the deleter from closing the file a second time.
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

}  // namespace

// For "out/a.png" and process 4711 this gives "out/.a.png.4711.tmp". Staying in the target's
// folder keeps the later rename within one directory.
std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    std::string name(1, '.');
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += ".tmp";
    return path.parent_path() / name;
}

bool writePng(const std::filesystem::path& path, int width, int height,
              std::span<const std::uint8_t> rgb, std::string& error) {
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return writeImage(path, image, rgb, nullptr, error);
}

bool writePalettePng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> colourNumbers,
                     std::span<const std::uint8_t> paletteRgb, std::string& error) {
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // Three bytes make one entry: a palette of 48 bytes gives 16 entries, for colour numbers 0 to
    // 15.
    image.colormap_entries = static_cast<png_uint_32>(paletteRgb.size() / 3);
    return writeImage(path, image, colourNumbers, paletteRgb.data(), error);
}

}  // namespace bigdeal
