// The image data of a GIF picture: its colour numbers compressed with the variable-length LZW
// codes that GIF decoders read, packed into the format's data sub-blocks.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace bigdeal {

/// Appends to `gif` the image data of a picture of these colour numbers, each below
/// 2^`minimumCodeSize` (2 to 8): the minimum code size byte, the codes in sub-blocks of at most
/// 255 bytes, and the empty block that ends them. The same numbers always give the same bytes.
void appendGifImageData(std::span<const std::uint8_t> colourNumbers, int minimumCodeSize,
                        std::string& gif);

}  // namespace bigdeal
