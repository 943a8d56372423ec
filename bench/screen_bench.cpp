// Text output against the memory operations it stands on: the scroll of the text window
// against a memmove of the same bytes, and a whole screen of text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "console/Console.h"
#include "support/ScriptedHost.h"

namespace {

using bigdeal::Console;
using bigdeal::PrintEnd;
using bigdeal::support::ScriptedHost;

void scrollMode9(benchmark::State& state) {
    ScriptedHost host;
    Console console{host};
    console.selectMode(9);
    for (auto _ : state) {
        console.setCursor(24, 1);
        console.lineEnd();
        benchmark::DoNotOptimize(console.display().pixels.pixels().data());
    }
}
BENCHMARK(scrollMode9);

// The bytes the scroll moves (23 text rows of 14 pixel rows) and clears (one text row).
void memmoveOfScroll(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(640 * 350);
    const std::size_t rowBytes = 640 * 14;
    for (auto _ : state) {
        std::memmove(pixels.data(), pixels.data() + rowBytes, 23 * rowBytes);
        std::memset(pixels.data() + 23 * rowBytes, 0, rowBytes);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(memmoveOfScroll);

void printFullScreenMode9(benchmark::State& state) {
    ScriptedHost host;
    Console console{host};
    console.selectMode(9);
    const bigdeal::Text line(80, 'W');
    for (auto _ : state) {
        for (int row = 1; row <= 25; ++row) {
            console.setCursor(row, 1);
            console.printText(line, PrintEnd::SameLine);
        }
        benchmark::DoNotOptimize(console.display().pixels.pixels().data());
    }
}
BENCHMARK(printFullScreenMode9);

void memsetOfScreenMode9(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(640 * 350);
    for (auto _ : state) {
        std::memset(pixels.data(), 15, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(memsetOfScreenMode9);

}  // namespace
