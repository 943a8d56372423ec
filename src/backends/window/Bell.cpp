// The bell tone and the sound device that plays it.
#include "backends/window/Bell.h"

#include <cmath>
#include <numbers>

#include "backends/window/SoundLibraryMessages.h"

namespace bigdeal::window {

namespace {

constexpr double kPitchHz = 800.0;
constexpr double kToneSeconds = 0.18;
constexpr double kAttackSeconds = 0.008;
constexpr double kReleaseSeconds = 0.04;
constexpr double kTrailingSilenceSeconds = 0.1;
constexpr double kLoudness = 0.18;  ///< of full scale: a soft bell, not an alarm
constexpr int kWantedRate = 48000;

/// A raised-cosine ramp from 0 to 1 over `length` seconds.
double ramp(double t, double length) {
    if (t >= length) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

}  // namespace

std::vector<std::int16_t> bellTone(int sampleRate) {
    const double rate = sampleRate;
    const auto toneSamples = static_cast<std::size_t>(kToneSeconds * rate);
    const auto silenceSamples = static_cast<std::size_t>(kTrailingSilenceSeconds * rate);
    std::vector<std::int16_t> samples(toneSamples + silenceSamples, 0);
    // The harmonics of a square wave fall as 1/k; those above 0.45 of the rate are left out.
    constexpr double kSquareScale = 4.0 / std::numbers::pi;
    for (std::size_t i = 0; i < toneSamples; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double untilEnd = static_cast<double>(toneSamples - 1 - i) / rate;
        double wave = 0;
        for (int k = 1; k <= 7 && k * kPitchHz < 0.45 * rate; k += 2) {
            wave += std::sin(2 * std::numbers::pi * k * kPitchHz * t) / k;
        }
        // Four odd harmonics overshoot a square wave's height by less than a fifth.
        const double value = kLoudness * kSquareScale * wave / 1.2 * ramp(t, kAttackSeconds) *
                             ramp(untilEnd, kReleaseSeconds);
        samples[i] = static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    return samples;
}

Bell::~Bell() {
    close();
}

bool Bell::open() {
    if (device_ != 0) {
        return true;
    }
    if (unavailable_) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        unavailable_ = true;
        return false;
    }
    silenceSoundLibraryMessages();
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        unavailable_ = true;
        return false;
    }
    tone_ = bellTone(obtained.freq);
    return true;
}

void Bell::ring() {
    if (!open()) {
        return;
    }
    // A bell that rings while the last one still plays starts afresh rather than queueing up.
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, tone_.data(),
                       static_cast<Uint32>(tone_.size() * sizeof(std::int16_t))) != 0) {
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
}

void Bell::settle() {
    if (playing_ && SDL_GetQueuedAudioSize(device_) == 0) {
        SDL_PauseAudioDevice(device_, 1);
        playing_ = false;
    }
}

void Bell::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    playing_ = false;
}

}  // namespace bigdeal::window
