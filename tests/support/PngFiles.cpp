/*
 * Decodes PNG files with libpng's simplified reader, in two steps: beginning the read fills in the
 * dimensions, and finishing it fills buffers sized from them. One reader converts to plain RGB,
 * the other keeps colour numbers beside their palette.
 */
#include "support/PngFiles.h"

#include <png.h>

namespace bigdeal::support {

RgbImage readRgbPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return {};
    }
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: RGB takes 3
    // bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    RgbImage picture{static_cast<int>(image.width), static_cast<int>(image.height),
                     std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    return picture;
}

IndexedImage readIndexedPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    IndexedImage picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        picture.error = image.message;
        return picture;
    }
    // A palette picture read into a colour map keeps its palette and its pixels' numbers.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.palette.resize(PNG_IMAGE_COLORMAP_SIZE(image));
    picture.colours.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.colours.data(), 0, picture.palette.data()) ==
        0) {
        // A fresh result, so that a failed read leaves no dimensions or half-filled buffers beside
        // the error.
        IndexedImage failed;
        failed.error = image.message;
        png_image_free(&image);
        return failed;
    }
    // The entry count is final only after the read; the palette is cut to it, at 3 bytes an entry,
    // so 16 entries leave 48 bytes.
    picture.palette.resize(static_cast<std::size_t>(image.colormap_entries) * 3);
    return picture;
}

}  // namespace bigdeal::support
