// The bell tone: soft, short, and without a click at either end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "backends/window/Bell.h"
#include "support/ScopedVariable.h"
#include "support/TimeLimits.h"

namespace bigdeal::window {
namespace {

class BellTones : public ::testing::TestWithParam<int> {};

TEST_P(BellTones, StartAndEndSilentlyAndStaySoft) {
    const int rate = GetParam();
    std::vector<std::int16_t> tone = bellTone(rate);
    // The tone must last between a tenth and half a second: 4410 to 22050 samples at 44100 Hz. The
    // lower bound also keeps the one-millisecond windows below inside the tone.
    ASSERT_GT(tone.size(), static_cast<std::size_t>(rate / 10));
    ASSERT_LT(tone.size(), static_cast<std::size_t>(rate / 2)) << "a bell is short";
    // A click is a sudden start or stop: the tone fades in and out over milliseconds.
    int peak = 0;
    for (std::int16_t sample : tone) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    auto loudestIn = [&tone](std::size_t from, std::size_t to) {
        int loudest = 0;
        for (std::size_t i = from; i < to; ++i) {
            loudest = std::max(loudest, std::abs(static_cast<int>(tone[i])));
        }
        return loudest;
    };
    const auto millisecond = static_cast<std::size_t>(rate / 1000);
    std::size_t last = tone.size();
    // Silence at the very end is skipped; otherwise the fade-out check could pass on trailing
    // zeros alone, whatever came before them.
    while (last > 0 && tone[last - 1] == 0) {
        --last;
    }
    EXPECT_LT(loudestIn(0, millisecond), peak / 4) << "fades in";
    EXPECT_LT(loudestIn(last - millisecond, last), peak / 4) << "fades out";
    // The peak must lie between 1638 and 8191 of the 32767 a sample can hold.
    EXPECT_LT(peak, 32767 / 4) << "the bell is soft";
    EXPECT_GT(peak, 32767 / 20) << "the bell is audible";
    EXPECT_EQ(tone.front(), 0);
    EXPECT_EQ(tone.back(), 0);
}

TEST_P(BellTones, SoundsAtThePitchOfThePcSpeakerBell) {
    const int rate = GetParam();
    std::vector<std::int16_t> tone = bellTone(rate);
    // Upward zero crossings over the steady middle of the tone count its periods.
    std::size_t from = tone.size() / 5;
    std::size_t to = tone.size() / 2;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        // The comparison adds 1 or 0. A sample of exactly zero counts as the upper side, so a
        // crossing through it is counted once.
        crossings += tone[i - 1] < 0 && tone[i] >= 0;
    }
    double seconds = static_cast<double>(to - from) / rate;
    // The span is three tenths of a tone longer than 0.1 s, so at least about 0.03 s. One crossing
    // more or less then shifts the result by at most about 33 Hz, inside the tolerance of 40.
    EXPECT_NEAR(crossings / seconds, 800.0, 40.0);
}

INSTANTIATE_TEST_SUITE_P(SampleRates, BellTones, ::testing::Values(22050, 44100, 48000));

using bigdeal::support::ScopedVariable;

TEST(BellDevice, PlaysItsToneAndThenLeavesTheDevicePaused) {
    // Declared before the bell, so the variable is still set while the bell is destroyed.
    ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    Bell bell;
    bell.ring();
    ASSERT_TRUE(bell.sounding());
    auto deadline = std::chrono::steady_clock::now() + bigdeal::support::settleLimit();
    while (bell.sounding() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bell.settle();
    }
    EXPECT_FALSE(bell.sounding()) << "the device must be paused once the tone has played";
}

TEST(BellDevice, WithoutASoundDeviceIsSilentAndNeverFails) {
    ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
    Bell bell;
    bell.ring();
    // A second ring covers ringing again after the device has already failed to open.
    bell.ring();
    EXPECT_FALSE(bell.sounding());
    bell.settle();
    bell.close();
}

}  // namespace
}  // namespace bigdeal::window
