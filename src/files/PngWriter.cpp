#include "files/PngWriter.h"

#include <png.h>

#include <memory>

#include "files/AtomicFile.h"

namespace bigdeal {

namespace {

// Encodes the image in memory, once, into room for the largest PNG it can make, then hands the
// bytes to `write`, which puts them into the file in one go.
template <typename Write>
bool writeImage(const std::filesystem::path& path, png_image& image,
                std::span<const std::uint8_t> pixels, const void* colourMap, std::string& error,
                const Write& write) {
    image.version = PNG_IMAGE_VERSION;
    // Screens compress well anyway; speed matters more for dumps at every wait.
    image.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto encoded = std::make_unique_for_overwrite<char[]>(size);
    if (png_image_write_to_memory(&image, encoded.get(), &size, 0, pixels.data(), 0, colourMap) ==
        0) {
        error = path.string() + ": " + image.message;
        return false;
    }
    return write(std::string_view(encoded.get(), size));
}

}  // namespace

bool writePng(const std::filesystem::path& path, int width, int height,
              std::span<const std::uint8_t> rgb, std::string& error) {
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return writeImage(path, image, rgb, nullptr, error, [&](std::string_view bytes) {
        return writeFileAtomically(path, bytes, error);
    });
}

bool writePalettePng(const OpenFolder& folder, const std::string& name, int width, int height,
                     std::span<const std::uint8_t> colourNumbers,
                     std::span<const std::uint8_t> paletteRgb, std::string& error) {
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(paletteRgb.size() / 3);
    return writeImage(
        folder.path / name, image, colourNumbers, paletteRgb.data(), error,
        [&](std::string_view bytes) { return writeFileAtomically(folder, name, bytes, error); });
}

}  // namespace bigdeal
