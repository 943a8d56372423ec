// The host for tests, scripts and benchmarks: keys from standard input, no picture but the
// optional dumps.
#pragma once

#include <optional>

#include "backends/headless/DumpWriter.h"
#include "host/Host.h"
#include "keys/StdinKeys.h"

namespace bigdeal {

class HeadlessHost : public Host {
  public:
    /// Keys from the descriptor; dumps into the writer when there is one.
    explicit HeadlessHost(std::optional<DumpWriter> dumps, int inputFd = 0)
        : keys_(inputFd), dumps_(std::move(dumps)) {}

    void present(const Frame& frame) override;
    bool wantsEditFrames() const override { return false; }
    /// Only the text dumps read the cells.
    bool wantsCellReadings() const override { return dumps_.has_value(); }
    KeyInput pollKey() override { return keys_.poll(); }
    KeyInput waitKey() override { return keys_.wait(); }
    void discardTypedAhead() override { keys_.discard(); }
    void bell() override {}
    /// Input is a script, never a person at a console.
    bool isInteractive() const override { return false; }
    void restore() override {}

  private:
    StdinKeys keys_;
    std::optional<DumpWriter> dumps_;
};

}  // namespace bigdeal
