// Keys from a file descriptor that is not a terminal (a script, a pipe), decoded as
// ScriptKeyDecoder says. Waiting blocks in poll(); nothing spins.
#pragma once

#include "host/Host.h"
#include "keys/ScriptKeys.h"

namespace bigdeal {

/// The keys could not be read (not their end: a failure of the stream, such as a folder given
/// as standard input). The program ends with a message and status 1.
struct KeyReadError : HostError {
    explicit KeyReadError(const std::string& message) : HostError(message, 1) {}
};

class StdinKeys {
  public:
    explicit StdinKeys(int fd = 0) : fd_(fd) {}

    /// A key if one can be read without blocking; End once the stream is over.
    KeyInput poll();
    /// Blocks until a key is read or the stream ends. Both throw KeyReadError when a read fails.
    KeyInput wait();
    /// Drops the keys already read and not taken.
    void discard() { decoder_.clear(); }

  private:
    /// Reads what is there; blocks up to `timeoutMs` (−1 for ever) for the first byte.
    void fill(int timeoutMs);
    [[noreturn]] void fail();

    int fd_;
    ScriptKeyDecoder decoder_;
    bool ended_ = false;
};

}  // namespace bigdeal
