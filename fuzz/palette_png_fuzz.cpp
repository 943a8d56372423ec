// The dumps' PNG encoder against zlib's inflate: any picture through any palette must come back
// as the same rows, in chunks whose lengths and CRCs are right. The first four bytes choose the
// width, height and palette size; the rest are the colour numbers, repeated to fill the
// picture, so that runs and rows like the one above come as often as the input has them.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Require.h"
#include "files/PalettePng.h"

namespace {

using bigdeal::fuzzing::require;

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    require(at + 4 <= bytes.size());
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

/// The picture's rows as the file must hold them: a filter byte 0, then the colour numbers,
/// two to a byte (the first in the high half) for up to 16 colours.
std::string expectedRows(int width, int height, const std::vector<std::uint8_t>& numbers,
                         bool twoPerByte) {
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back('\0');
        for (int x = 0; x < width; x += twoPerByte ? 2 : 1) {
            const std::size_t at = static_cast<std::size_t>(y * width + x);
            if (!twoPerByte) {
                rows.push_back(static_cast<char>(numbers[at]));
                continue;
            }
            const int low = x + 1 < width ? numbers[at + 1] : 0;
            rows.push_back(static_cast<char>((numbers[at] << 4) | low));
        }
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const int width = 1 + (data[0] | (data[1] & 3) << 8);  // up to 1024
    const int height = 1 + data[2] % 64;
    const std::size_t colours = 1 + static_cast<std::size_t>(data[3]);
    std::vector<std::uint8_t> numbers(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = static_cast<std::uint8_t>(data[4 + i % (size - 4)] % colours);
    }
    std::vector<std::uint8_t> palette(3 * colours);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint8_t>(i * 7);
    }

    std::string png = "left from before";
    bigdeal::encodePalettePng(width, height, numbers, palette, png);

    const std::string_view file(png);
    require(file.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8));
    std::string idat;
    std::vector<std::string> types;
    for (std::size_t at = 8; at < file.size();) {
        const std::uint32_t length = bigEndian(file, at);
        require(at + 12 + length <= file.size());
        const std::string_view typeAndData = file.substr(at + 4, 4 + length);
        const auto* bytes = reinterpret_cast<const Bytef*>(typeAndData.data());
        require(crc32(0, bytes, static_cast<uInt>(typeAndData.size())) ==
                bigEndian(file, at + 8 + length));
        types.emplace_back(typeAndData.substr(0, 4));
        if (types.back() == "IHDR") {
            require(length == 13);
            require(bigEndian(file, at + 8) == static_cast<std::uint32_t>(width));
            require(bigEndian(file, at + 12) == static_cast<std::uint32_t>(height));
            require(file[at + 16] == (colours <= 16 ? 4 : 8) && file[at + 17] == 3);
        } else if (types.back() == "PLTE") {
            require(
                typeAndData.substr(4) ==
                std::string_view(reinterpret_cast<const char*>(palette.data()), palette.size()));
        } else if (types.back() == "IDAT") {
            idat.append(typeAndData.substr(4));
        }
        at += 12 + length;
    }
    require(types == std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"});

    const std::string expected = expectedRows(width, height, numbers, colours <= 16);
    std::string rows(expected.size() + 1, '\0');
    uLongf rowsSize = rows.size();
    require(uncompress(reinterpret_cast<Bytef*>(rows.data()), &rowsSize,
                       reinterpret_cast<const Bytef*>(idat.data()), idat.size()) == Z_OK);
    rows.resize(rowsSize);
    require(rows == expected);
    return 0;
}
