// A host that hands every call on to another one: the base of the hosts that stand in front of
// the real one and change only a few of its calls.
#pragma once

#include <memory>

#include "host/Host.h"

namespace bigdeal {

class ForwardingHost : public Host {
  public:
    explicit ForwardingHost(std::unique_ptr<Host> inner) : inner_(std::move(inner)) {}

    void present(const Frame& frame) override { inner_->present(frame); }
    bool wantsEditFrames() const override { return inner_->wantsEditFrames(); }
    bool wantsCellReadings() const override { return inner_->wantsCellReadings(); }
    KeyInput pollKey() override { return inner_->pollKey(); }
    KeyInput waitKey() override { return inner_->waitKey(); }
    KeyInput waitKeyOrInput(int fd) override { return inner_->waitKeyOrInput(fd); }
    void discardTypedAhead() override { inner_->discardTypedAhead(); }
    void bell() override { inner_->bell(); }
    void pause(std::chrono::milliseconds duration) override { inner_->pause(duration); }
    bool isInteractive() const override { return inner_->isInteractive(); }
    void restore() override { inner_->restore(); }
    TimeOfDay clock() const override { return inner_->clock(); }

  protected:
    /// The host the calls go on to.
    Host& inner() { return *inner_; }
    const Host& inner() const { return *inner_; }

  private:
    std::unique_ptr<Host> inner_;
};

}  // namespace bigdeal
