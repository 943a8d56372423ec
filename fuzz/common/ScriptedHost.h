// A host for the fuzz targets: keys from the input's bytes as a script gives them, and the end
// of those keys the end of input, so that every wait ends and no run can hang.
#pragma once

#include <string_view>

#include "host/Host.h"
#include "keys/ScriptKeys.h"

namespace bigdeal::fuzzing {

class ScriptedHost : public Host {
  public:
    /// With `slowTyping` the poll never finds a key waiting, as when a person types slowly.
    ScriptedHost(std::string_view bytes, bool slowTyping) : slowTyping_(slowTyping) {
        keys_.feed(bytes);
        keys_.finish();
    }

    void present(const Frame&) override {}
    KeyInput pollKey() override {
        if (!keys_.hasKey()) {
            return {KeyInput::Kind::End, {}};
        }
        if (slowTyping_) {
            return {KeyInput::Kind::None, {}};
        }
        return {KeyInput::Kind::Key, keys_.takeKey()};
    }
    KeyInput waitKey() override {
        if (!keys_.hasKey()) {
            return {KeyInput::Kind::End, {}};
        }
        return {KeyInput::Kind::Key, keys_.takeKey()};
    }
    void discardTypedAhead() override { keys_.clear(); }
    void bell() override {}
    bool isInteractive() const override { return false; }
    void restore() override {}

  private:
    ScriptKeyDecoder keys_;
    bool slowTyping_;
};

}  // namespace bigdeal::fuzzing
