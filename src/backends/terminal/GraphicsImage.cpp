/*
 * Encodes images of colour numbers as terminal escape sequences, in kitty's graphics protocol or
 * as sixels. The kitty path turns the pixels into RGB through the palette, compresses them, writes
 * them as base64 and cuts that into chunks; the whole picture and a patch differ only in the
 * control keys in front. The sixel path sends the palette, then draws bands of six pixel rows with
 * one pass for each colour found in the band. Nothing is kept between calls, and the results are
 * only returned as strings, to be written by the caller. The caller must pass exactly width times
 * height pixels.
 */
#include "backends/terminal/GraphicsImage.h"

#include <zlib.h>

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace bigdeal {

namespace {

/// Kitty takes at most this many base64 bytes in one escape sequence.
constexpr std::size_t kKittyChunkBytes = 4096;

// Three bytes become four digits of six bits each. The reserve rounds up to whole groups: 4 bytes
// give 6 / 3 * 4 = 8 characters.
std::string base64(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned group =
            (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8) | unsigned{bytes[i + 2]};
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += kDigits[(group >> 6) & 63];
        out += kDigits[group & 63];
    }
    // One or two bytes left over are filled up with zero bits and padded with '=' to four
    // characters: the single byte 0x4D gives the digits 19 and 16, so "TQ==".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned group =
            (unsigned{bytes[i]} << 16) | (two ? unsigned{bytes[i + 1]} << 8 : 0u);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += two ? kDigits[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> compressed(const std::vector<std::uint8_t>& bytes) {
    // compressBound gives the largest size the result can have. compress2 then puts the real
    // length into `size`, and the resize below cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(size);
    // The best level: a picture of long runs takes a few milliseconds at it, and the bytes
    // go over a link that may be slow.
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK) {
        throw std::runtime_error("cannot compress the picture for the terminal");
    }
    out.resize(size);
    return out;
}

/// A sixel colour channel: 0 to 100 percent.
int percentOf(std::uint8_t channel) {
    // Adding 127, about half of 255, rounds to the nearest percent: 170 gives 17127 / 255 = 67,
    // and 255 gives 100.
    return (channel * 100 + 127) / 255;
}

/// Appends `count` sixels of the same pattern, as a repeat where that is shorter.
void appendRun(std::string& out, char sixel, int count) {
    // A repeat takes at least three characters, as in "!4~", so it saves nothing for a run of
    // three or fewer.
    if (count > 3) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

namespace {

/// The image's pixels as kitty's escape sequences, `control` in front of the first chunk.
std::string kittySequences(const IndexedImage& image, const std::string& control) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const std::uint8_t pixel : image.pixels) {
        // The mask keeps the index inside the 16 palette entries, whatever the upper bits hold.
        const Rgb colour = image.palette[pixel & 15u];
        rgb.push_back(colour.red);
        rgb.push_back(colour.green);
        rgb.push_back(colour.blue);
    }
    const std::string data = base64(compressed(rgb));
    std::string out;
    out.reserve(data.size() + data.size() / kKittyChunkBytes * 16 + 96);
    // 10000 base64 bytes go out as 4096, 4096 and 1808, the first two marked m=1 for more to come,
    // the last m=0. As 4096 is a multiple of four, no base64 group is split between chunks. The
    // test for 0 sends one sequence even for empty data.
    for (std::size_t at = 0; at < data.size() || at == 0; at += kKittyChunkBytes) {
        const bool last = at + kKittyChunkBytes >= data.size();
        out += "\x1b_G";
        if (at == 0) {
            out += control;
        }
        out += last ? "m=0;" : "m=1;";
        out.append(data, at, kKittyChunkBytes);
        out += "\x1b\\";
    }
    return out;
}

}  // namespace

std::string kittyImage(const IndexedImage& image) {
    return kittySequences(image, "a=T,f=24,o=z,s=" + std::to_string(image.widthPixels) +
                                     ",v=" + std::to_string(image.heightPixels) +
                                     ",c=" + std::to_string(image.columns) +
                                     ",r=" + std::to_string(image.rows) +
                                     ",i=" + std::to_string(kKittyImageId) + ",C=1,q=2,");
}

// Here s and v are the size of the patch, not of the picture, and X=1 replaces the old pixels
// instead of blending with them. The image's `columns` and `rows` play no part.
std::string kittyPatch(const IndexedImage& image, int x, int y) {
    // Written over the root frame, which is the picture shown.
    return kittySequences(image, "a=f,r=1,X=1,f=24,o=z,x=" + std::to_string(x) + ",y=" +
                                     std::to_string(y) + ",s=" + std::to_string(image.widthPixels) +
                                     ",v=" + std::to_string(image.heightPixels) +
                                     ",i=" + std::to_string(kKittyImageId) + ",q=2,");
}

std::string kittyErase() {
    return "\x1b_Ga=d,d=I,i=" + std::to_string(kKittyImageId) + ",q=2\x1b\\";
}

std::string sixelImage(const IndexedImage& image) {
    // Raster attributes: square pixels and the size; pixels of no colour are left alone.
    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(image.widthPixels) + ";" +
                      std::to_string(image.heightPixels);
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
        const Rgb colour = image.palette[i];
        out += "#" + std::to_string(i) + ";2;" + std::to_string(percentOf(colour.red)) + ";" +
               std::to_string(percentOf(colour.green)) + ";" +
               std::to_string(percentOf(colour.blue));
    }
    const auto width = static_cast<std::size_t>(image.widthPixels);
    std::vector<char> band(width);
    for (int top = 0; top < image.heightPixels; top += 6) {
        // The colours present in the band are found first, so that an absent colour costs neither
        // a pass nor output.
        std::array<bool, 16> used{};
        for (int y = top; y < top + 6 && y < image.heightPixels; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                used[image.pixels[static_cast<std::size_t>(y) * width + x] & 15u] = true;
            }
        }
        bool firstColour = true;
        for (std::size_t colour = 0; colour < used.size(); ++colour) {
            if (!used[colour]) {
                continue;
            }
            for (std::size_t x = 0; x < width; ++x) {
                int bits = 0;
                for (int dy = 0; dy < 6 && top + dy < image.heightPixels; ++dy) {
                    const std::size_t at = static_cast<std::size_t>(top + dy) * width + x;
                    if ((image.pixels[at] & 15u) == colour) {
                        bits |= 1 << dy;
                    }
                }
                // Bit 0 is the band's top row: a colour in rows 0 and 2 gives bits 5 and the
                // character '?' + 5 = 'D'. Rows beyond the image's bottom leave their bits 0.
                band[x] = static_cast<char>('?' + bits);
            }
            // '$' returns to the left edge of the same band, so that the next colour is laid over
            // the ones before it.
            out += firstColour ? "#" : "$#";
            out += std::to_string(colour);
            firstColour = false;
            // Nothing after the colour's last pixel in the band.
            std::size_t end = width;
            while (end > 0 && band[end - 1] == '?') {
                --end;
            }
            std::size_t run = 0;
            for (std::size_t x = 1; x <= end; ++x) {
                // The step to `end` itself closes the last run; the test for it comes first, so
                // band[x] is not read past the width.
                if (x == end || band[x] != band[run]) {
                    appendRun(out, band[run], static_cast<int>(x - run));
                    run = x;
                }
            }
        }
        // '-' moves down to the next band of six rows.
        out += '-';
    }
    out += "\x1b\\";
    return out;
}

}  // namespace bigdeal
