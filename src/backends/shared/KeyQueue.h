// The keys an interactive backend has taken from its events and the show has not read yet,
// and whether its input is over.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "host/Host.h"

namespace bigdeal {

class KeyQueue {
  public:
    /// Queues a key text; after the end of input nothing more is queued.
    void push(std::string keyText) {
        if (!ended_) {
            keys_.push_back(std::move(keyText));
        }
    }
    /// Drops the keys typed ahead.
    void clear() { keys_.clear(); }
    /// The input is over: what is queued is dropped, and every later take is the end.
    void end() {
        ended_ = true;
        keys_.clear();
    }

    bool ended() const { return ended_; }
    /// Whether a wait for a key must go on: nothing queued and the input not over.
    bool waiting() const { return keys_.empty() && !ended_; }

    /// The end of input, the next key, or none when nothing is queued.
    KeyInput take() {
        if (ended_) {
            return {KeyInput::Kind::End, {}};
        }
        if (keys_.empty()) {
            return {KeyInput::Kind::None, {}};
        }
        KeyInput key{KeyInput::Kind::Key, std::move(keys_.front())};
        keys_.pop_front();
        return key;
    }

  private:
    std::deque<std::string> keys_;
    bool ended_ = false;
};

}  // namespace bigdeal
