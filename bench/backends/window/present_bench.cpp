// The window host's present on the display it finds (DISPLAY): the console's picture put into
// the window, scaled, and shown. Run it through bench/window_present.sh, which gives it a
// virtual display of its own; the processor time counts every thread of the process, those of
// a software renderer included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/window/WindowHost.h"

namespace {

using bigdeal::Frame;
using bigdeal::Host;

/// A screen of mode 9 with bands of every colour, the first band's colour moved by `shift`, so
/// that each present shows a picture unlike the last.
std::vector<std::uint8_t> bandedScreen(int shift) {
    std::vector<std::uint8_t> pixels(640 * 350);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::size_t x = i % 640;
        const std::size_t y = i / 640;
        pixels[i] =
            static_cast<std::uint8_t>((x / 8 + y / 14 + static_cast<std::size_t>(shift)) % 16);
    }
    return pixels;
}

Frame frameOf(const std::vector<std::uint8_t>& pixels) {
    Frame frame;
    frame.modeNumber = 9;
    frame.widthPixels = 640;
    frame.heightPixels = 350;
    frame.columns = 80;
    frame.rows = 25;
    frame.cellHeightPixels = 14;
    frame.pixels = pixels;
    for (std::size_t colour = 0; colour < frame.palette.size(); ++colour) {
        const auto level = static_cast<std::uint8_t>(colour * 17);
        frame.palette[colour] = {level, static_cast<std::uint8_t>(255 - level), level};
    }
    frame.wait = bigdeal::WaitKind::Key;
    frame.awaitedKey = 'a';
    return frame;
}

void windowPresent(benchmark::State& state) {
    std::string error;
    const std::unique_ptr<Host> host = bigdeal::openWindowHost({}, error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::uint8_t> screens[] = {bandedScreen(0), bandedScreen(1)};
    int next = 0;
    for (auto _ : state) {
        host->present(frameOf(screens[next]));
        next ^= 1;
        host->pollKey();
    }
    host->restore();
}
BENCHMARK(windowPresent)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
