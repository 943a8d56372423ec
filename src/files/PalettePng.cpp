#include "files/PalettePng.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "files/RowDeflate.h"

namespace bigdeal {

namespace {

/// The CRC's table for one byte, and seven more for the bytes before it, so that eight bytes
/// are taken at once: each looks up what it adds after the bytes that follow it in the word.
constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1U) != 0 ? 0xEDB88320U ^ (value >> 1) : value >> 1;
        }
        tables[0][byte] = value;
    }
    for (std::size_t table = 1; table < tables.size(); ++table) {
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            const std::uint32_t before = tables[table - 1][byte];
            tables[table][byte] = tables[0][before & 0xFF] ^ (before >> 8);
        }
    }
    return tables;
}();

std::uint32_t crc32(std::string_view bytes) {
    static_assert(std::endian::native == std::endian::little);
    const auto& t = kCrcTables;
    std::uint32_t crc = 0xFFFFFFFFU;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        word ^= crc;
        crc = t[7][word & 0xFF] ^ t[6][(word >> 8) & 0xFF] ^ t[5][(word >> 16) & 0xFF] ^
              t[4][(word >> 24) & 0xFF] ^ t[3][(word >> 32) & 0xFF] ^ t[2][(word >> 40) & 0xFF] ^
              t[1][(word >> 48) & 0xFF] ^ t[0][word >> 56];
    }
    for (; at < bytes.size(); ++at) {
        crc = t[0][(crc ^ static_cast<unsigned char>(bytes[at])) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

/// Starts a chunk of the given type; its length is filled in by `endChunk`.
std::size_t beginChunk(std::string& out, const char* type) {
    const std::size_t start = out.size();
    appendBigEndian(out, 0);
    out.append(type, 4);
    return start;
}

void endChunk(std::string& out, std::size_t start) {
    const auto length = static_cast<std::uint32_t>(out.size() - start - 8);
    for (int byte = 0; byte < 4; ++byte) {
        out[start + static_cast<std::size_t>(byte)] =
            static_cast<char>((length >> (24 - 8 * byte)) & 0xFF);
    }
    appendBigEndian(out, crc32(std::string_view(out).substr(start + 4)));
}

/// Eight colour numbers below 16 packed into four bytes, two to a byte, the first in the high
/// half: in each 16-bit lane of the word the pair is packed into the low byte, then the four
/// low bytes are gathered.
void packEight(const std::uint8_t* in, unsigned char* out) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t word = 0;
    std::memcpy(&word, in, sizeof word);
    word &= 0x0F0F'0F0F'0F0F'0F0FU;
    word = ((word << 4) | (word >> 8)) & 0x00FF'00FF'00FF'00FFU;
    word = (word | (word >> 8)) & 0x0000'FFFF'0000'FFFFU;
    const auto packed = static_cast<std::uint32_t>(word | (word >> 16));
    std::memcpy(out, &packed, sizeof packed);
}

/// How many of `columns` numbers are packed by the processor's vector unit, 32 at a time
/// into 16 bytes: in each 16-bit lane the pair goes to the low byte, as in `packEight`, and
/// the low bytes of two registers are gathered by one saturating pack.
std::size_t packVectors(const std::uint8_t* numbers, std::size_t columns, unsigned char* stored) {
#if defined(__SSE2__)
    const __m128i lowHalves = _mm_set1_epi8(0x0F);
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    std::size_t column = 0;
    for (; column + 32 <= columns; column += 32) {
        __m128i first = _mm_and_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(numbers + column)), lowHalves);
        __m128i second = _mm_and_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(numbers + column + 16)), lowHalves);
        first = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(first, 4), _mm_srli_epi16(first, 8)),
                              lowBytes);
        second = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(second, 4), _mm_srli_epi16(second, 8)),
                               lowBytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(stored + column / 2),
                         _mm_packus_epi16(first, second));
    }
    return column;
#else
    (void)numbers;
    (void)columns;
    (void)stored;
    return 0;
#endif
}

/// A row as the file stores it, into `stored`: a colour number a byte, or two to a byte for a
/// palette of up to 16 colours, which halves what the compression has to read.
void storeRow(const std::uint8_t* numbers, std::size_t columns, bool twoPerByte,
              unsigned char* stored) {
    if (!twoPerByte) {
        std::memcpy(stored, numbers, columns);
        return;
    }
    std::size_t column = packVectors(numbers, columns, stored);
    for (; column + 8 <= columns; column += 8) {
        packEight(numbers + column, stored + column / 2);
    }
    if (column < columns) {
        std::memset(stored + column / 2, 0, (columns - column + 1) / 2);
    }
    for (; column < columns; ++column) {
        const unsigned shift = column % 2 == 0 ? 4 : 0;
        stored[column / 2] |= static_cast<unsigned char>((numbers[column] & 15) << shift);
    }
}

}  // namespace

void encodePalettePng(int width, int height, std::span<const std::uint8_t> colourNumbers,
                      std::span<const std::uint8_t> paletteRgb, std::string& png) {
    const std::size_t colours = paletteRgb.size() / 3;
    const bool twoPerByte = colours <= 16;
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    // Each row after its filter byte, 0: none.
    const std::size_t rowBytes = 1 + (twoPerByte ? (columns + 1) / 2 : columns);
    // Kept from one picture to the next, a dumped game makes one at every wait: a buffer
    // made anew each time goes back to the system and its pages are faulted in again.
    static thread_local std::vector<unsigned char> stored;
    const std::size_t storedBytes = rowBytes * rows;
    stored.resize(storedBytes);
    for (std::size_t y = 0; y < rows; ++y) {
        stored[y * rowBytes] = 0;
        storeRow(colourNumbers.data() + y * columns, columns, twoPerByte,
                 stored.data() + y * rowBytes + 1);
    }

    png.clear();
    png.append("\x89PNG\r\n\x1a\n", 8);
    const std::size_t header = beginChunk(png, "IHDR");
    appendBigEndian(png, static_cast<std::uint32_t>(width));
    appendBigEndian(png, static_cast<std::uint32_t>(height));
    // Bit depth, palette colour type, then deflate, adaptive filtering and no interlacing.
    png.push_back(static_cast<char>(twoPerByte ? 4 : 8));
    png.push_back(static_cast<char>(3));
    png.append(3, '\0');
    endChunk(png, header);
    const std::size_t palette = beginChunk(png, "PLTE");
    png.append(reinterpret_cast<const char*>(paletteRgb.data()), colours * 3);
    endChunk(png, palette);
    const std::size_t data = beginChunk(png, "IDAT");
    appendRowDeflated({stored.data(), storedBytes}, rowBytes, png);
    endChunk(png, data);
    endChunk(png, beginChunk(png, "IEND"));
}

}  // namespace bigdeal
