// The PNG encoding of the dumps: every screen of a recorded game as the headless host dumps it,
// encoded by the dumps' own encoder, by libpng with zlib at each level and filter choice, and
// by libpng's simplified writer at its fast setting (counters: the bytes of all the game's
// files); the reading of their text, and what writing their files costs by itself.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/CellReader.h"
#include "console/Console.h"
#include "files/AtomicFile.h"
#include "files/OpenFolder.h"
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

/// The dumps' own encoder.
void dumpEncoderOfGame(benchmark::State& state) {
    const std::vector<Screen>& screens = gameScreens();
    std::string png;
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const Screen& screen : screens) {
            encodePalettePng(screen.width, screen.height, screen.pixels, screen.palette, png);
            bytes += static_cast<double>(png.size());
        }
    }
    state.counters["bytes"] = bytes;
    state.counters["screens"] = static_cast<double>(screens.size());
}
BENCHMARK(dumpEncoderOfGame)->Unit(benchmark::kMillisecond);

/// The dumps' text: every cell of every screen read as the character it shows.
void dumpCellsOfGame(benchmark::State& state) {
    const std::vector<Screen>& screens = gameScreens();
    std::vector<Framebuffer> pictures;
    for (const Screen& screen : screens) {
        Framebuffer& picture = pictures.emplace_back(screen.width, screen.height);
        std::copy(screen.pixels.begin(), screen.pixels.end(), picture.pixels().begin());
    }
    for (auto _ : state) {
        for (const Framebuffer& picture : pictures) {
            const int cellHeight = picture.height() == 350 ? 14 : 8;
            benchmark::DoNotOptimize(
                readCells(picture, picture.width() / 8, picture.height() / cellHeight, cellHeight));
        }
    }
    state.counters["screens"] = static_cast<double>(screens.size());
}
BENCHMARK(dumpCellsOfGame)->Unit(benchmark::kMillisecond);

/// What the file system alone charges for a dumped game: its 49 pictures and 49 texts of the
/// game's own sizes written as the dumps are, into a fresh folder for each game. The folders
/// are removed after the last run, as in the process benchmarks.
void dumpFilesOfGame(benchmark::State& state) {
    std::vector<std::string> pictures;
    for (const Screen& screen : gameScreens()) {
        encodePalettePng(screen.width, screen.height, screen.pixels, screen.palette,
                         pictures.emplace_back());
    }
    const std::string text(25 * 81 + 30, 'x');
    const std::filesystem::path folders = std::filesystem::temp_directory_path() /
                                          ("bigdeal-bench-files-" + std::to_string(::getpid()));
    std::filesystem::create_directory(folders);
    int game = 0;
    std::string error;
    for (auto _ : state) {
        const std::filesystem::path folder = folders / std::to_string(++game);
        std::filesystem::create_directory(folder);
        const std::optional<OpenFolder> open = OpenFolder::open(folder);
        int number = 0;
        for (const std::string& picture : pictures) {
            const std::string name = std::to_string(++number);
            if (!writeNewFileAtomically(*open, name + ".png", picture, error) ||
                !writeNewFileAtomically(*open, name + ".txt", text, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
    }
    std::filesystem::remove_all(folders);
    state.counters["files"] = 2.0 * static_cast<double>(pictures.size());
}
BENCHMARK(dumpFilesOfGame)->Unit(benchmark::kMillisecond);

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

/// One screen through libpng at four bits a pixel, packed by libpng; false when it fails.
bool encodeWithLibpng(const Screen& screen, int filters, int level, std::string& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool encoded = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        out.clear();
        png_set_write_fn(png, &out, &appendToString, nullptr);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
        png_set_compression_level(png, level);
        png_set_IHDR(png, info, static_cast<png_uint_32>(screen.width),
                     static_cast<png_uint_32>(screen.height), 4, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        std::array<png_color, 16> palette{};
        for (std::size_t colour = 0; colour < palette.size(); ++colour) {
            palette[colour] = {screen.palette[3 * colour], screen.palette[3 * colour + 1],
                               screen.palette[3 * colour + 2]};
        }
        png_set_PLTE(png, info, palette.data(), 16);
        png_write_info(png, info);
        png_set_packing(png);
        for (int y = 0; y < screen.height; ++y) {
            // libpng reads the rows only.
            png_write_row(png, const_cast<png_bytep>(screen.pixels.data() +
                                                     static_cast<std::size_t>(y * screen.width)));
        }
        png_write_end(png, info);
        encoded = true;
    }
    png_destroy_write_struct(&png, &info);
    return encoded;
}

/// libpng and zlib: no filter, every filter, at zlib's levels 1, 3 and 6; level 3 unfiltered
/// was the dumps' encoding before their own.
void libpngOfGame(benchmark::State& state) {
    const std::vector<Screen>& screens = gameScreens();
    const int filters = state.range(0) == 0 ? PNG_FILTER_NONE : PNG_ALL_FILTERS;
    std::string png;
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const Screen& screen : screens) {
            if (!encodeWithLibpng(screen, filters, static_cast<int>(state.range(1)), png)) {
                throw std::runtime_error("libpng failed");
            }
            bytes += static_cast<double>(png.size());
        }
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(libpngOfGame)
    ->ArgNames({"allFilters", "level"})
    ->ArgsProduct({{0, 1}, {1, 3, 6}})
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
