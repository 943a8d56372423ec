// A descriptor watched on a thread of its own while the window waits for SDL's events, which
// no descriptor of the program's can wake: once the descriptor has input, an event of its own
// ends the wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "files/Descriptor.h"

namespace bigdeal::window {

class InputWatch {
  public:
    /// Watches `fd` from now on; `eventType` is the SDL event pushed once it has input.
    InputWatch(int fd, std::uint32_t eventType);
    /// Stops watching.
    ~InputWatch();
    InputWatch(const InputWatch&) = delete;
    InputWatch& operator=(const InputWatch&) = delete;

    /// True once the descriptor has input, has hung up or cannot be watched.
    bool ready() const { return ready_.load(); }

  private:
    void watch(int fd, std::uint32_t eventType);

    std::atomic<bool> ready_{false};
    Descriptor stopReading_;
    Descriptor stopWriting_;
    std::thread thread_;
};

}  // namespace bigdeal::window
