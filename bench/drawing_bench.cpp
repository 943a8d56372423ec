// The speed of the fills against the plainest way to colour the same bytes: one memset.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "NullHost.h"
#include "console/Console.h"
#include "console/Numbers.h"

namespace bigdeal {
namespace {

PointCoordinate at(std::int16_t x, std::int16_t y) {
    return PointCoordinate{x, y};
}

const ModeInfo& modeOf(int mode) {
    return modeInfo(static_cast<ScreenMode>(mode));
}

/// Colours every byte of a screen of the mode, alternating two colours as the fill does.
void screenMemset(benchmark::State& state) {
    const ModeInfo& info = modeOf(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(info.widthPixels) *
                                     static_cast<std::size_t>(info.heightPixels));
    int colour = 1;
    for (auto _ : state) {
        std::memset(screen.data(), colour, screen.size());
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
        colour ^= 14;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(screen.size()));
}
BENCHMARK(screenMemset)->Arg(9)->Arg(8);

/// Turns the whole screen from one colour to the other with a fill whose border is the paint
/// colour: every pass is a full-screen fill.
void fullScreenFill(benchmark::State& state) {
    bench::NullHost host;
    Console console{host};
    const auto mode = static_cast<int>(state.range(0));
    console.selectMode(mode);
    int colour = 1;
    for (auto _ : state) {
        console.floodFill(at(1, 1), colour);
        benchmark::DoNotOptimize(console.display().pixels.pixels().data());
        colour ^= 14;
    }
    const ModeInfo& info = modeOf(mode);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * info.widthPixels *
                            info.heightPixels);
}
BENCHMARK(fullScreenFill)->Arg(9)->Arg(8);

struct Door {
    std::int16_t left;
    int colour;
    PointCoordinate fillStart;
    int slatColour;
    PointCoordinate signFillStart;
};

/// The doors of the final: white screen, three doors of 16 slats each and their signs; the
/// labels are left out, they are text.
void doorScreen(benchmark::State& state) {
    bench::NullHost host;
    Console console{host};
    const Door doors[] = {
        {30, 4, at(31, 51), 12, at(21, 21)},
        {230, 1, at(231, 51), 9, at(230, 31)},
        {430, 2, at(440, 51), 10, at(440, 30)},
    };
    for (auto _ : state) {
        console.clearScreen();
        console.selectMode(8);
        console.floodFill(at(1, 1), 15);
        for (const Door& door : doors) {
            const float left = door.left;
            console.drawBox(at(door.left, 50), at(static_cast<std::int16_t>(door.left + 170), 170),
                            door.colour);
            console.floodFill(door.fillStart, door.colour, door.colour);
            countingLoop(10.0f, 160.0f, 10.0f, [&](float t) {
                console.drawBox(PointCoordinate{left - 3.0f + t, 50.0f},
                                PointCoordinate{left + t, 170.0f}, door.slatColour);
                console.floodFill(PointCoordinate{left - 2.0f + t, 51.0f}, door.slatColour,
                                  door.slatColour);
            });
            console.drawBox(at(static_cast<std::int16_t>(door.left - 10), 20),
                            at(static_cast<std::int16_t>(door.left + 180), 49), 0);
            console.floodFill(door.signFillStart, 0, 0);
        }
        benchmark::DoNotOptimize(console.display().pixels.pixels().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 640 * 200);
}
BENCHMARK(doorScreen);

}  // namespace
}  // namespace bigdeal
