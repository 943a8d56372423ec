// Palette lookup and sharp scaling on the processor, for screenshots.
#include "backends/window/Picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "backends/window/PictureGeometry.h"

namespace bigdeal::window {

namespace {

// Each factor is widened before the multiplication, so a large picture's product is not computed
// in int.
std::size_t sizeOf(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

/// One channel of the smooth pass: where the centre of output pixel `index` falls in the
/// enlarged picture, as the two nearest enlarged pixels and the weight of the second.
struct Sample {
    int first = 0;
    int second = 0;
    float weight = 0;
};

// Pixel centres lie at half positions, hence the added and subtracted 0.5. With 4 output pixels
// over 6 enlarged ones, index 0 gives 0.5 * 6 / 4 - 0.5 = 0.25: pixels 0 and 1, the second
// weighing 0.25.
Sample sampleAt(int index, int outputSize, int enlargedSize) {
    float centre = (static_cast<float>(index) + 0.5f) * static_cast<float>(enlargedSize) /
                       static_cast<float>(outputSize) -
                   0.5f;
    // With more output than enlarged pixels the outer centres fall outside: index 0 of 6 over 4
    // gives about -0.17, which becomes 0.
    centre = std::clamp(centre, 0.0f, static_cast<float>(enlargedSize - 1));
    int first = static_cast<int>(std::floor(centre));
    // On the last enlarged pixel both neighbours are that pixel, so no read goes past the edge.
    int second = std::min(first + 1, enlargedSize - 1);
    return {first, second, centre - static_cast<float>(first)};
}

}  // namespace

ArgbPicture argbPictureOf(const Frame& frame) {
    ArgbPicture picture;
    // `rgbOf` relies on this order when it shifts the channels out.
    paintFramePicture(frame, PixelOrder::Argb, picture);
    return picture;
}

// `rows` needs room for `picture.height * by.y` rows, and `pitchPixels` must be at least
// `picture.width * by.x`. A width of 320 tripled under a pitch of 1024 writes 960 pixels per row
// and leaves the other 64 untouched.
void enlargeInto(const ArgbPicture& picture, Prescale by, std::uint32_t* rows,
                 std::size_t pitchPixels) {
    const auto width = static_cast<std::size_t>(picture.width);
    const auto repeatX = static_cast<std::size_t>(by.x);
    const std::size_t rowBytes = width * repeatX * sizeof(std::uint32_t);
    const std::uint32_t* from = picture.pixels.data();
    std::uint32_t* to = rows;
    for (int y = 0; y < picture.height; ++y, from += width) {
        std::uint32_t* first = to;
        if (repeatX == 1) {
            std::memcpy(first, from, rowBytes);
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                std::fill_n(first + x * repeatX, repeatX, from[x]);
            }
        }
        to += pitchPixels;
        // The repeated rows are copies of the first.
        for (int repeat = 1; repeat < by.y; ++repeat, to += pitchPixels) {
            std::memcpy(to, first, rowBytes);
        }
    }
}

RgbPicture rgbOf(const ArgbPicture& picture) {
    RgbPicture rgb{picture.width, picture.height,
                   std::vector<std::uint8_t>(3 * picture.pixels.size())};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // The cast keeps the low eight bits, so 0xFF112233 shifted by 16 gives 0x11; alpha is
        // dropped.
        rgb.rgb[3 * i] = static_cast<std::uint8_t>(picture.pixels[i] >> 16);
        rgb.rgb[3 * i + 1] = static_cast<std::uint8_t>(picture.pixels[i] >> 8);
        rgb.rgb[3 * i + 2] = static_cast<std::uint8_t>(picture.pixels[i]);
    }
    return rgb;
}

RgbPicture sharpScale(const RgbPicture& source, int width, int height) {
    RgbPicture out{width, height, std::vector<std::uint8_t>(3 * sizeOf(width, height))};
    // A source without pixels gives an all-black picture, as there is nothing to sample.
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) {
        return out;
    }
    Prescale prescale = prescaleFor(source.width, source.height, width, height);
    int enlargedWidth = source.width * prescale.x;
    int enlargedHeight = source.height * prescale.y;
    // The column samples are the same for each row, so they are worked out once.
    std::vector<Sample> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        columns[static_cast<std::size_t>(x)] = sampleAt(x, width, enlargedWidth);
    }
    // A pixel of the enlarged picture is the source pixel it repeats.
    auto at = [&](int enlargedX, int enlargedY, int channel) {
        // The enlargement is never stored: with `prescale.x` 3, enlarged column 7 reads source
        // column 7 / 3 = 2.
        std::size_t index = sizeOf(source.width, enlargedY / prescale.y) +
                            static_cast<std::size_t>(enlargedX / prescale.x);
        return static_cast<float>(source.rgb[3 * index + static_cast<std::size_t>(channel)]);
    };
    // Runs on through rows, columns and channels, so the loops must keep this nesting to match the
    // row-major layout.
    std::size_t outIndex = 0;
    for (int y = 0; y < height; ++y) {
        Sample row = sampleAt(y, height, enlargedHeight);
        for (const Sample& column : columns) {
            for (int channel = 0; channel < 3; ++channel) {
                // Blends along the row first, then between the two rows. Where both samples repeat
                // one source pixel, its value comes out unchanged.
                float top = at(column.first, row.first, channel) * (1 - column.weight) +
                            at(column.second, row.first, channel) * column.weight;
                float bottom = at(column.first, row.second, channel) * (1 - column.weight) +
                               at(column.second, row.second, channel) * column.weight;
                float value = top * (1 - row.weight) + bottom * row.weight;
                // The weights sum to 1, so the value stays within 0 to 255; 100 and 200 at weight
                // 0.25 give 125.
                out.rgb[outIndex++] = static_cast<std::uint8_t>(std::lround(value));
            }
        }
    }
    return out;
}

}  // namespace bigdeal::window
