// The PNG encoding of the dumps: every screen of a recorded game as the headless host dumps it,
// encoded with each candidate compression and with libpng's simplified writer at its fast
// setting, the encoding the dumps had before. Counters: the bytes of all the game's files.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/Console.h"
#include "files/PalettePng.h"
#include "show/Show.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

struct Screen {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
    std::array<std::uint8_t, 16 * 3> palette;
};

/// Keeps every frame the headless host would dump.
class KeepingHost : public support::ScriptedHost {
  public:
    explicit KeepingHost(const std::string& bytes) : ScriptedHost(support::scriptKeys(bytes)) {}

    void present(const Frame& frame) override {
        Screen screen{
            frame.widthPixels, frame.heightPixels, {frame.pixels.begin(), frame.pixels.end()}, {}};
        for (std::size_t colour = 0; colour < frame.palette.size(); ++colour) {
            screen.palette[3 * colour] = frame.palette[colour].red;
            screen.palette[3 * colour + 1] = frame.palette[colour].green;
            screen.palette[3 * colour + 2] = frame.palette[colour].blue;
        }
        screens.push_back(std::move(screen));
    }
    bool wantsEditFrames() const override { return false; }

    std::vector<Screen> screens;
};

const std::vector<Screen>& gameScreens() {
    static const std::vector<Screen> screens = [] {
        const std::string game = BIGDEAL_TEST_DIR "/golden/games/cash-refused-J";
        std::ifstream keys(game + "/keys", std::ios::binary);
        std::ifstream timeFile(game + "/time");
        std::string time;
        std::getline(timeFile, time);
        KeepingHost host{std::string{std::istreambuf_iterator<char>(keys), {}}};
        host.time = *parseTimeOfDay(time);
        Console console{host};
        ShowState state;
        try {
            runShow(state, console);
        } catch (const ProgramEnd&) {
        }
        return std::move(host.screens);
    }();
    return screens;
}

void encodeGame(benchmark::State& state, PngCompression compression) {
    const std::vector<Screen>& screens = gameScreens();
    std::string png;
    std::string error;
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const Screen& screen : screens) {
            if (!encodePalettePng(screen.width, screen.height, screen.pixels, screen.palette,
                                  compression, png, error)) {
                throw std::runtime_error(error);
            }
            bytes += static_cast<double>(png.size());
        }
    }
    state.counters["bytes"] = bytes;
    state.counters["screens"] = static_cast<double>(screens.size());
}

/// The dumps' own choice.
void screenCompressionOfGame(benchmark::State& state) {
    encodeGame(state, screenCompression);
}
BENCHMARK(screenCompressionOfGame)->Unit(benchmark::kMillisecond);

/// The candidates: each filter choice that libpng offers, zlib's levels and strategies at its
/// default memory; then the fast ones with smaller windows and tables.
void candidateOfGame(benchmark::State& state) {
    constexpr std::array<int, 4> filters = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP,
                                            PNG_ALL_FILTERS};
    encodeGame(state, {filters[static_cast<std::size_t>(state.range(0))],
                       static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                       static_cast<int>(state.range(3)), static_cast<int>(state.range(4))});
}
BENCHMARK(candidateOfGame)
    ->ArgNames({"filter", "level", "strategy", "window", "memory"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 3, 6, 9}, {Z_DEFAULT_STRATEGY, Z_RLE}, {15}, {8}})
    ->ArgsProduct({{0, 2}, {1, 3}, {Z_DEFAULT_STRATEGY, Z_RLE}, {10, 13, 15}, {4, 8}})
    ->Unit(benchmark::kMillisecond);

/// The encoding before: libpng's simplified writer at its fast setting, 8 bits a pixel.
void simplifiedFastOfGame(benchmark::State& state) {
    const std::vector<Screen>& screens = gameScreens();
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const Screen& screen : screens) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            image.width = static_cast<png_uint_32>(screen.width);
            image.height = static_cast<png_uint_32>(screen.height);
            image.format = PNG_FORMAT_RGB_COLORMAP;
            image.colormap_entries = 16;
            image.flags = PNG_IMAGE_FLAG_FAST;
            png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
            const auto encoded = std::make_unique_for_overwrite<char[]>(size);
            if (png_image_write_to_memory(&image, encoded.get(), &size, 0, screen.pixels.data(), 0,
                                          screen.palette.data()) == 0) {
                throw std::runtime_error(image.message);
            }
            bytes += static_cast<double>(size);
        }
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(simplifiedFastOfGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bigdeal
