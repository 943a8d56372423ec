// The films' GIF encoder against giflib's decoder: any pictures, of any sizes and palettes and
// for any delays, must come back as the same screens one after another, each for its delay.
// The first byte chooses how many pictures; each then takes five bytes (its width, height,
// palette, delay) and its colour numbers from the rest, repeated to fill it, so that runs and
// rows like the one above come as often as the input has them and a long picture fills the
// codes' table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Require.h"
#include "files/GifFilm.h"
#include "support/GifFrames.h"

namespace {

using bigdeal::fuzzing::require;

constexpr int kCanvasWidth = 160;
constexpr int kCanvasHeight = 100;

struct Picture {
    int width = 0;
    int height = 0;
    int delay = 0;
    std::vector<std::uint8_t> numbers;
    std::array<std::uint8_t, 48> palette{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7) {
        return 0;
    }
    const std::size_t count = 1 + data[0] % 4;
    std::size_t at = 1;
    std::vector<Picture> pictures;
    for (std::size_t p = 0; p < count && at + 5 < size; ++p) {
        Picture picture;
        picture.width = 1 + data[at] % kCanvasWidth;
        picture.height = 1 + data[at + 1] % kCanvasHeight;
        for (std::size_t i = 0; i < picture.palette.size(); ++i) {
            picture.palette[i] = static_cast<std::uint8_t>(i * 5 + data[at + 2] % 3);
        }
        picture.delay = 1 + (data[at + 3] | data[at + 4] << 8) % 65535;
        at += 5;
        picture.numbers.resize(static_cast<std::size_t>(picture.width * picture.height));
        for (std::size_t i = 0; i < picture.numbers.size(); ++i) {
            picture.numbers[i] = static_cast<std::uint8_t>(data[at + i % (size - at)] & 15);
        }
        at += std::min(size - at - 1, picture.numbers.size() / 8);
        pictures.push_back(std::move(picture));
    }

    bigdeal::GifFilm film(kCanvasWidth, kCanvasHeight);
    for (const Picture& picture : pictures) {
        film.add({picture.width, picture.height, picture.numbers, picture.palette}, picture.delay);
    }
    const bigdeal::support::GifFrames read = bigdeal::support::decodeGif(film.finish());
    require(read.error.empty());
    require(read.width == kCanvasWidth && read.height == kCanvasHeight);
    require(!read.hasApplicationExtension);
    // A picture like the one before it lengthens that frame: the screens shown, and for how
    // long, are what must come back.
    std::vector<std::vector<std::uint8_t>> screens;
    std::vector<int> delays;
    for (const Picture& picture : pictures) {
        std::vector<std::uint8_t> screen =
            bigdeal::support::canvasOf(kCanvasWidth, kCanvasHeight, picture.width, picture.height,
                                       picture.numbers, picture.palette.data());
        if (!screens.empty() && screens.back() == screen &&
            delays.back() + picture.delay <= 65535) {
            delays.back() += picture.delay;
            continue;
        }
        screens.push_back(std::move(screen));
        delays.push_back(picture.delay);
    }
    require(read.frames.size() == screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        require(read.frames[i].canvasRgb == screens[i]);
        require(read.frames[i].delayCentiseconds == delays[i]);
    }
    return 0;
}
