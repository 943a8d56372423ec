#include "files/PngWriter.h"

#include <png.h>

#include <memory>

#include "files/AtomicFile.h"
#include "files/QuotedText.h"

namespace bigdeal {

// Full-colour pictures are screenshots and icons, one at a time: encoded in memory, once, into
// room for the largest PNG they can make, then written in one go.
bool writePng(const std::filesystem::path& path, int width, int height,
              std::span<const std::uint8_t> rgb, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto encoded = std::make_unique_for_overwrite<char[]>(size);
    if (png_image_write_to_memory(&image, encoded.get(), &size, 0, rgb.data(), 0, nullptr) == 0) {
        error = inQuotes(path.string()) + ": " + image.message;
        return false;
    }
    return writeFileAtomically(path, std::string_view(encoded.get(), size), error);
}

}  // namespace bigdeal
