// A whole scripted game through the console, against its floor: a memset of every screen the
// game presents, the least pixel work that showing those screens can cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/Console.h"
#include "keys/ScriptKeys.h"
#include "show/Show.h"

namespace bigdeal {
namespace {

/// The keys of one recorded game, decoded as the headless host decodes standard input.
std::vector<std::string> gameKeys() {
    std::ifstream in(BIGDEAL_TEST_DIR "/golden/games/cash-refused-J/keys", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ScriptKeyDecoder decoder;
    decoder.feed(bytes);
    decoder.finish();
    std::vector<std::string> keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
    }
    return keys;
}

constexpr TimeOfDay kGameTime{20, 15, 0, 0};

/// Plays the keys of a list and looks at no frame but its size.
class ScriptedHost : public Host {
  public:
    explicit ScriptedHost(const std::vector<std::string>& keys) : keys_(keys) {}

    void present(const Frame& frame) override { screenSizes.push_back(frame.pixels.size()); }
    bool wantsEditFrames() const override { return false; }
    bool wantsCellReadings() const override { return false; }
    KeyInput pollKey() override { return next(); }
    KeyInput waitKey() override { return next(); }
    void discardTypedAhead() override { position_ = keys_.size(); }
    void bell() override {}
    bool isInteractive() const override { return false; }
    void restore() override {}

    /// The pixel count of every presented screen, in order.
    std::vector<std::size_t> screenSizes;

  private:
    KeyInput next() {
        if (position_ == keys_.size()) {
            return {KeyInput::Kind::End, {}};
        }
        return {KeyInput::Kind::Key, keys_[position_++]};
    }

    const std::vector<std::string>& keys_;
    std::size_t position_ = 0;
};

/// Plays the game to its end and returns the sizes of the screens it presented.
std::vector<std::size_t> playGame(const std::vector<std::string>& keys) {
    ScriptedHost host{keys};
    host.fixClock(kGameTime);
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
