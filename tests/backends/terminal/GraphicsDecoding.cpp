/*
 * Decodes kitty and sixel images out of a stream of terminal output into plain pixels. The kitty
 * path joins the chunks of one image, undoes base64 and zlib, and then lays the later patches over
 * it in the order they were sent. The sixel path walks once through the first sequence with a
 * single read position, filling a palette and a grid of palette numbers. A sequence without its
 * end gives nullopt on both paths.
 */
#include "GraphicsDecoding.h"

#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string_view>

namespace bigdeal {

namespace {

/// The kitty image whose first sequence starts at `first`.
std::optional<KittyImage> kittyImageAt(const std::string& bytes, std::size_t first) {
    KittyImage image;
    std::string data;
    bool complete = false;
    // Each further kitty sequence is taken as the next chunk of the same image until one carries
    // m=0, so the chunks must follow each other with no other kitty sequence between them.
    for (std::size_t at = first; !complete && at != std::string::npos;
         at = bytes.find("\x1b_G", at + 1)) {
        const std::size_t end = bytes.find("\x1b\\", at);
        const std::size_t semicolon = bytes.find(';', at);
        // A semicolon beyond the terminator belongs to some later sequence, which means this one
        // has no payload.
        if (end == std::string::npos || semicolon == std::string::npos || semicolon > end) {
            return std::nullopt;
        }
        std::istringstream keys(bytes.substr(at + 3, semicolon - at - 3));
        std::string pair;
        while (std::getline(keys, pair, ',')) {
            const std::size_t equals = pair.find('=');
            // Only the first chunk describes the image; the keys of the later ones are read just
            // for m=0.
            if (at == first) {
                image.keys[pair.substr(0, equals)] = pair.substr(equals + 1);
            }
            complete = complete || pair == "m=0";
        }
        data += bytes.substr(semicolon + 1, end - semicolon - 1);
    }
    if (!complete) {
        return std::nullopt;
    }
    constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> compressed;
    unsigned bits = 0;
    int count = 0;
    for (const char c : data) {
        const std::size_t value = kDigits.find(c);
        // Skips the `=` padding, which carries no bits.
        if (value == std::string_view::npos) {
            continue;
        }
        // Each digit adds 6 bits, and a byte leaves as soon as 8 are there. "TW" is 19 and 22: 19
        // * 64 + 22 = 1238 with 12 bits, and 1238 >> 4 = 77, the letter M, with 4 bits kept for
        // the next byte. Older bits may run out at the top, since only the low `count` bits are
        // still needed.
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            compressed.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
        }
    }
    const std::size_t size = static_cast<std::size_t>(std::stoi(image.keys["s"])) *
                             static_cast<std::size_t>(std::stoi(image.keys["v"])) * 3;
    image.rgb.resize(size);
    uLongf length = static_cast<uLongf>(size);
    // `length` goes in as the room and comes back as the bytes written. Too much data fails in
    // uncompress itself; too little returns Z_OK, so only the comparison of lengths catches it.
    if (uncompress(image.rgb.data(), &length, compressed.data(),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        length != size) {
        return std::nullopt;
    }
    return image;
}

}  // namespace

std::optional<KittyImage> lastKittyImage(const std::string& bytes) {
    // The search runs from the end, so a last image that is still incomplete gives nullopt, not
    // the image before it.
    const std::size_t first = bytes.rfind("\x1b_Ga=T");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    std::optional<KittyImage> image = kittyImageAt(bytes, first);
    // Every patch after it written into it, as the terminal shows it.
    for (std::size_t at = bytes.find("\x1b_Ga=f", first); image && at != std::string::npos;
         at = bytes.find("\x1b_Ga=f", at + 1)) {
        std::optional<KittyImage> patch = kittyImageAt(bytes, at);
        if (!patch) {
            return std::nullopt;
        }
        const int width = std::stoi(image->keys["s"]);
        const int patchWidth = std::stoi(patch->keys["s"]);
        const int patchHeight = std::stoi(patch->keys["v"]);
        const int x = std::stoi(patch->keys["x"]);
        const int y = std::stoi(patch->keys["y"]);
        for (int row = 0; row < patchHeight; ++row) {
            // Rows lie end to end with 3 bytes a pixel. In an image 640 wide, row 1 of a patch at
            // x = 8, y = 2 starts at byte ((2 + 1) * 640 + 8) * 3 = 5784.
            std::copy_n(patch->rgb.begin() + row * patchWidth * 3, patchWidth * 3,
                        image->rgb.begin() + ((y + row) * width + x) * 3);
        }
    }
    return image;
}

std::optional<SixelImage> firstSixelImage(const std::string& bytes) {
    const std::size_t start = bytes.find("\x1bP");
    const std::size_t end = bytes.find("\x1b\\", start);
    if (start == std::string::npos || end == std::string::npos) {
        return std::nullopt;
    }
    const std::string body = bytes.substr(start + 2, end - start - 2);
    const std::size_t q = body.find('q');
    // The raster attributes after `q` are required, because the pixel grid gets its size from them
    // before any sixel is drawn.
    if (q == std::string::npos || body.compare(q + 1, 1, "\"") != 0) {
        return std::nullopt;
    }
    SixelImage image;
    std::size_t at = q + 2;
    // Reads digits from `at` and moves past them; with no digit there it gives 0 and stays, so
    // omitted numbers count as 0.
    const auto number = [&]() {
        int value = 0;
        while (at < body.size() && body[at] >= '0' && body[at] <= '9') {
            value = value * 10 + (body[at++] - '0');
        }
        return value;
    };
    const auto skip = [&](char c) {
        if (at < body.size() && body[at] == c) {
            ++at;
            return true;
        }
        return false;
    };
    // Raster attributes: aspect numerator and denominator, width, height.
    number();
    skip(';');
    number();
    skip(';');
    image.width = number();
    skip(';');
    image.height = number();
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height), -1);
    int colour = 0;
    int x = 0;
    int band = 0;
    while (at < body.size()) {
        const char c = body[at];
        if (c == '#') {
            ++at;
            colour = number();
            // "#3" only selects colour 3, while "#3;2;100;0;50" also defines it: the 2 is read and
            // dropped, and palette[3] becomes {100, 0, 50}. Either way the sixels that follow use
            // it.
            if (skip(';')) {
                number();
                std::array<int, 3> rgb{};
                for (int& channel : rgb) {
                    skip(';');
                    channel = number();
                }
                image.palette[colour] = rgb;
            }
        } else if (c == '$') {
            ++at;
            x = 0;
        } else if (c == '-') {
            ++at;
            x = 0;
            band += 6;
        } else if (c == '!' || (c >= '?' && c <= '~')) {
            // "!5~" draws the sixel `~` five times; without `!` it is drawn once.
            int count = 1;
            if (c == '!') {
                ++at;
                count = number();
            }
            if (at >= body.size()) {
                return std::nullopt;
            }
            // The six low bits are the pixels of one column, the lowest bit on top: `~` is 126 -
            // 63 = 63, all six set, and `?` is 0, which moves on and draws nothing.
            const int bits = body[at++] - '?';
            for (int i = 0; i < count; ++i, ++x) {
                for (int dy = 0; dy < 6; ++dy) {
                    const int y = band + dy;
                    // The last band can reach below the image: with a height of 1000 it starts at
                    // 996 and covers rows up to 1001, so rows 1000 and 1001 are dropped.
                    if ((bits & (1 << dy)) != 0 && x < image.width && y < image.height) {
                        image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
                    }
                }
            }
        } else {
            return std::nullopt;
        }
    }
    return image;
}

}  // namespace bigdeal
