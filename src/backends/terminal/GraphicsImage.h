// Images in the terminal's graphics protocols: kitty's (compressed RGB) and sixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "host/Frame.h"

namespace bigdeal {

/// An image of colour numbers with their palette, and the cells it is to cover.
struct IndexedImage {
    int widthPixels = 0;
    int heightPixels = 0;
    std::span<const std::uint8_t> pixels;  ///< row-major colour numbers
    std::array<Rgb, 16> palette{};
    int columns = 0;  ///< the terminal cells it covers
    int rows = 0;
};

/// The kitty graphics id of bigdeal's picture: sending it again replaces the picture.
inline constexpr int kKittyImageId = 1;

/// The image as kitty's graphics protocol takes it at the cursor: RGB, compressed, split in
/// chunks, shown over `columns` × `rows` cells, with no answer from the terminal and the
/// cursor left where it is.
std::string kittyImage(const IndexedImage& image);

/// The image written into bigdeal's kitty picture with its top left corner at the pixel
/// `x`, `y`, as the terminal shows it: a patch of the picture.
std::string kittyPatch(const IndexedImage& image, int x, int y);

/// Deletes bigdeal's kitty picture and frees its memory in the terminal.
std::string kittyErase();

/// The image as sixels at the cursor, its colours as the percentages that sixels know.
std::string sixelImage(const IndexedImage& image);

}  // namespace bigdeal
