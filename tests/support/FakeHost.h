// A host for unit tests: keys from a list, every presented frame and bell recorded.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "host/Host.h"

namespace bigdeal::support {

/// What one present showed, copied out of the frame.
struct PresentedFrame {
    Frame frame;  ///< its spans point into the vectors below
    std::vector<std::uint8_t> pixels;
    std::vector<CellReading> cells;
};

class FakeHost : public Host {
  public:
    /// Keys to deliver in order; when they run out, input ends.
    explicit FakeHost(std::vector<std::string> keys = {}, bool interactive = false)
        : keys_(keys.begin(), keys.end()), interactive_(interactive) {}

    void present(const Frame& frame) override;
    KeyInput pollKey() override;
    KeyInput waitKey() override;
    void discardTypedAhead() override { keys_.clear(); }
    void bell() override { ++bells; }
    /// Records the pause and returns at once.
    void pause(std::chrono::milliseconds duration) override { pauses.push_back(duration); }
    bool isInteractive() const override { return interactive_; }
    void restore() override { ++restores; }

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

  private:
    std::deque<std::string> keys_;
    bool interactive_;
};

/// The rows of a frame's cell readings as UTF-8 lines, trailing blanks kept.
std::vector<std::string> screenLines(const Frame& frame);

}  // namespace bigdeal::support
