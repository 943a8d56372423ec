// A host that shows nothing and has no keys, for measuring the console alone.
#pragma once

#include "host/Host.h"

namespace bigdeal::bench {

class NullHost : public Host {
  public:
    void present(const Frame&) override {}
    KeyInput pollKey() override { return {KeyInput::Kind::End, {}}; }
    KeyInput waitKey() override { return {KeyInput::Kind::End, {}}; }
    void discardTypedAhead() override {}
    void bell() override {}
    bool isInteractive() const override { return false; }
    void restore() override {}
};

}  // namespace bigdeal::bench
