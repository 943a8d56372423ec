#include "files/PalettePng.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace bigdeal {

const PngCompression screenCompression{PNG_FILTER_NONE, 3, Z_DEFAULT_STRATEGY, 13, 4};

namespace {

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

/// Eight colour numbers below 16 packed into four bytes, two to a byte, the first in the high
/// half: in each 16-bit lane of the word the pair is packed into the low byte, then the four
/// low bytes are gathered.
void packEight(const std::uint8_t* in, png_byte* out) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t word = 0;
    std::memcpy(&word, in, sizeof word);
    word &= 0x0F0F'0F0F'0F0F'0F0FU;
    word = ((word << 4) | (word >> 8)) & 0x00FF'00FF'00FF'00FFU;
    word = (word | (word >> 8)) & 0x0000'FFFF'0000'FFFFU;
    const auto packed = static_cast<std::uint32_t>(word | (word >> 16));
    std::memcpy(out, &packed, sizeof packed);
}

/// A row as the file stores it, into `stored`: a colour number a byte, or two to a byte for a
/// palette of up to 16 colours, which halves what zlib has to read. libpng's own packing goes
/// bit by bit and took longer than the compression.
void storeRow(const std::uint8_t* numbers, std::size_t columns, bool twoPerByte, png_byte* stored) {
    if (!twoPerByte) {
        std::memcpy(stored, numbers, columns);
        return;
    }
    std::size_t column = 0;
    for (; column + 8 <= columns; column += 8) {
        packEight(numbers + column, stored + column / 2);
    }
    if (column < columns) {
        std::memset(stored + column / 2, 0, (columns - column + 1) / 2);
    }
    for (; column < columns; ++column) {
        const unsigned shift = column % 2 == 0 ? 4 : 0;
        stored[column / 2] |= static_cast<png_byte>((numbers[column] & 15) << shift);
    }
}

/// The encoding proper, a row at a time into `row`, so that no copy of the whole picture is
/// made. libpng reports errors by a long jump back here, so this function holds nothing that
/// needs destroying.
bool encode(png_structp png, png_infop info, int width, int height,
            std::span<const std::uint8_t> colourNumbers, const std::array<png_color, 256>& palette,
            int colours, png_byte* row, const PngCompression& compression, std::string* out) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    const bool twoPerByte = colours <= 16;
    png_set_write_fn(png, out, &appendToString, &flushNothing);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    png_set_compression_level(png, compression.level);
    png_set_compression_strategy(png, compression.strategy);
    png_set_compression_window_bits(png, compression.windowBits);
    png_set_compression_mem_level(png, compression.memoryLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 twoPerByte ? 4 : 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, palette.data(), colours);
    png_write_info(png, info);
    const auto columns = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        storeRow(colourNumbers.data() + y * columns, columns, twoPerByte, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool encodePalettePng(int width, int height, std::span<const std::uint8_t> colourNumbers,
                      std::span<const std::uint8_t> paletteRgb, const PngCompression& compression,
                      std::string& png, std::string& error) {
    const std::size_t colours = paletteRgb.size() / 3;
    std::array<png_color, 256> palette{};
    for (std::size_t entry = 0; entry < colours && entry < palette.size(); ++entry) {
        palette[entry] = {paletteRgb[3 * entry], paletteRgb[3 * entry + 1],
                          paletteRgb[3 * entry + 2]};
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width));
    std::string message;
    png_structp writer = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, &message,
        [](png_structp failed, png_const_charp text) {
            *static_cast<std::string*>(png_get_error_ptr(failed)) = text;
            png_longjmp(failed, 1);
        },
        [](png_structp, png_const_charp) {});
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    png.clear();
    const bool encoded =
        info != nullptr && encode(writer, info, width, height, colourNumbers, palette,
                                  static_cast<int>(colours), row.data(), compression, &png);
    png_destroy_write_struct(&writer, &info);
    if (!encoded) {
        error = message.empty() ? std::string("out of memory") : message;
    }
    return encoded;
}

}  // namespace bigdeal
