// A whole scripted game through the console, against its floor: a memset of every screen the
// game presents, the least pixel work that showing those screens can cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/Console.h"
#include "show/Show.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

/// The keys of one recorded game, decoded as the headless host decodes standard input.
std::vector<std::string> gameKeys() {
    std::ifstream in(BIGDEAL_TEST_DIR "/golden/games/cash-refused-J/keys", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return support::scriptKeys(bytes);
}

constexpr TimeOfDay kGameTime{20, 15, 0, 0};

/// Plays the keys of a list and looks at no frame but its size.
class SizingHost : public support::ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;

    void present(const Frame& frame) override { screenSizes.push_back(frame.pixels.size()); }
    bool wantsEditFrames() const override { return false; }
    bool wantsCellReadings() const override { return false; }

    /// The pixel count of every presented screen, in order.
    std::vector<std::size_t> screenSizes;
};

/// Plays the game to its end and returns the sizes of the screens it presented.
std::vector<std::size_t> playGame(const std::vector<std::string>& keys) {
    SizingHost host{keys};
    host.time = kGameTime;
    Console console{host};
    ShowState state;
    try {
        runShow(state, console);
    } catch (const ProgramEnd&) {
    }
    return std::move(host.screenSizes);
}

void wholeGame(benchmark::State& state) {
    const std::vector<std::string> keys = gameKeys();
    std::size_t screens = 0;
    for (auto _ : state) {
        screens = playGame(keys).size();
        benchmark::ClobberMemory();
    }
    state.counters["screens"] = static_cast<double>(screens);
}
BENCHMARK(wholeGame)->Unit(benchmark::kMicrosecond);

void memsetOfEveryScreen(benchmark::State& state) {
    const std::vector<std::size_t> sizes = playGame(gameKeys());
    std::vector<std::uint8_t> pixels(640 * 350);
    int colour = 0;
    for (auto _ : state) {
        for (const std::size_t size : sizes) {
            std::memset(pixels.data(), ++colour & 15, size);
            benchmark::DoNotOptimize(pixels.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["screens"] = static_cast<double>(sizes.size());
}
BENCHMARK(memsetOfEveryScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bigdeal
