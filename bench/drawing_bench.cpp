// The speed of the fills against the plainest way to colour the same bytes: one memset.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "console/Console.h"
#include "console/Numbers.h"
#include "support/ScriptedHost.h"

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
    support::ScriptedHost host;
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
    support::ScriptedHost host;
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

/// A filled rectangle of the door screen, corners included.
struct Rectangle {
    int left;
    int top;
    int right;
    int bottom;
    std::uint8_t colour;
};

/// The door screen's picture as the rectangles it is made of, in the order they are painted.
std::vector<Rectangle> doorRectangles() {
    std::vector<Rectangle> rectangles{{0, 0, 639, 199, 15}};
    const Door doors[] = {{30, 4, at(0, 0), 12, at(0, 0)},
                          {230, 1, at(0, 0), 9, at(0, 0)},
                          {430, 2, at(0, 0), 10, at(0, 0)}};
    for (const Door& door : doors) {
        const auto colour = static_cast<std::uint8_t>(door.colour);
        rectangles.push_back({door.left, 50, door.left + 170, 170, colour});
        for (int t = 10; t <= 160; t += 10) {
            rectangles.push_back({door.left - 3 + t, 50, door.left + t, 170,
                                  static_cast<std::uint8_t>(door.slatColour)});
        }
        rectangles.push_back({door.left - 10, 20, door.left + 180, 49, 0});
    }
    return rectangles;
}

/// The floor for the door screen: the same pixels, each rectangle one memset a row.
void doorScreenFromRectangles(benchmark::State& state) {
    const std::vector<Rectangle> rectangles = doorRectangles();
    std::vector<std::uint8_t> screen(640 * 200);
    const auto paint = [&] {
        for (const Rectangle& r : rectangles) {
            for (int y = r.top; y <= r.bottom; ++y) {
                std::memset(&screen[static_cast<std::size_t>(y * 640 + r.left)], r.colour,
                            static_cast<std::size_t>(r.right - r.left + 1));
            }
        }
    };
    paint();
    // The floor must draw what the console draws, or the comparison means nothing.
    support::ScriptedHost host;
    Console console{host};
    console.selectMode(8);
    console.floodFill(at(1, 1), 15);
    for (const Rectangle& r : rectangles) {
        if (r.colour != 15) {
            console.drawBox(
                at(static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top)),
                at(static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)),
                r.colour);
            console.floodFill(
                at(static_cast<std::int16_t>(r.left + 1), static_cast<std::int16_t>(r.top + 1)),
                r.colour, r.colour);
        }
    }
    if (console.display().pixels.pixels() != screen) {
        state.SkipWithError("the rectangles do not make the door screen");
        return;
    }
    for (auto _ : state) {
        paint();
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 640 * 200);
}
BENCHMARK(doorScreenFromRectangles);

}  // namespace
}  // namespace bigdeal
