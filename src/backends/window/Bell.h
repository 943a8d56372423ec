// The console bell as a short, soft tone like the PC speaker's, through the sound device if
// there is one. Without a sound device the bell is silent; it never fails.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace bigdeal::window {

/// The samples of one bell at this rate (mono, signed 16 bit): an 800 Hz square wave built
/// from its first odd harmonics only, so it has no aliasing, faded in and out so it does not
/// click, followed by a little silence that lets the device drain before it is paused.
std::vector<std::int16_t> bellTone(int sampleRate);

class Bell {
  public:
    Bell() = default;
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;
    ~Bell();

    /// Starts the tone; the sound device is opened at the first bell, so that a program that
    /// never beeps never touches it.
    void ring();
    /// True while a tone plays; the caller then waits in short steps and calls `settle`.
    bool sounding() const { return playing_; }
    /// Pauses the device once the tone has played, so that an idle program uses no processor.
    void settle();
    /// Closes the device.
    void close();

  private:
    bool open();

    SDL_AudioDeviceID device_ = 0;
    bool unavailable_ = false;
    bool playing_ = false;
    std::vector<std::int16_t> tone_;
};

}  // namespace bigdeal::window
