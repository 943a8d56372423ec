// The host of the tests, the fuzzers and the benchmarks: keys from a list, a clock that reads
// a set time, and every presented frame, bell, pause and restore kept for the caller to look at.
// When the keys run out, input ends, so every wait of the console ends and no run can hang.
// Header-only, so that the fuzzers and the benchmarks take it without the tests' library.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"
#include "keys/ScriptKeys.h"

namespace bigdeal::support {

/// What one present showed, copied out of the frame.
struct PresentedFrame {
    Frame frame;  ///< its spans point into the vectors below
    std::vector<std::uint8_t> pixels;
    std::vector<CellReading> cells;
};

/// The keys of a script's bytes, decoded as the headless host decodes standard input.
inline std::vector<std::string> scriptKeys(std::string_view bytes) {
    ScriptKeyDecoder decoder;
    decoder.feed(bytes);
    decoder.finish();
    std::vector<std::string> keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
    }
    return keys;
}

class ScriptedHost : public Host {
  public:
    /// Keys to deliver in order; when they run out, input ends.
    explicit ScriptedHost(std::vector<std::string> keys = {}, bool interactive = false)
        : keys_(keys.begin(), keys.end()), interactive_(interactive) {}

    /// Keeps a copy of the frame in `frames`. A fuzzer or a benchmark that looks at frames
    /// its own way overrides this, so that it pays for no copies.
    void present(const Frame& frame) override {
        PresentedFrame& copy = frames.emplace_back();
        copy.frame = frame;
        copy.pixels.assign(frame.pixels.begin(), frame.pixels.end());
        copy.cells.assign(frame.cells.begin(), frame.cells.end());
        copy.frame.pixels = copy.pixels;
        copy.frame.cells = copy.cells;
    }
    KeyInput pollKey() override {
        if (keys_.empty()) {
            return {KeyInput::Kind::End, {}};
        }
        if (!keysWaiting) {
            return {KeyInput::Kind::None, {}};
        }
        return takeKey();
    }
    KeyInput waitKey() override {
        if (keys_.empty()) {
            return {KeyInput::Kind::End, {}};
        }
        return takeKey();
    }
    void discardTypedAhead() override { keys_.clear(); }
    void bell() override { ++bells; }
    /// Records the pause and returns at once.
    void pause(std::chrono::milliseconds duration) override { pauses.push_back(duration); }
    bool isInteractive() const override { return interactive_; }
    void restore() override { ++restores; }
    /// Reads `time`: a scripted game never depends on when it runs.
    TimeOfDay clock() const override { return time; }

    /// Adds keys behind those still waiting.
    void type(const std::vector<std::string>& keys) {
        keys_.insert(keys_.end(), keys.begin(), keys.end());
    }

    std::vector<PresentedFrame> frames;
    int bells = 0;
    std::vector<std::chrono::milliseconds> pauses;
    int restores = 0;
    /// When false, pollKey reports no key waiting, as if the player typed slowly.
    bool keysWaiting = true;
    TimeOfDay time;

  private:
    KeyInput takeKey() {
        KeyInput key{KeyInput::Kind::Key, std::move(keys_.front())};
        keys_.pop_front();
        return key;
    }

    std::deque<std::string> keys_;
    bool interactive_;
};

}  // namespace bigdeal::support
