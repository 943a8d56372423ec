// Random byte streams as keys: whatever arrives, the program ends normally and never hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "support/RunProgram.h"

namespace bigdeal {
namespace {

using support::ProgramResult;
using support::runBigdeal;

// Feeds 200 generated key streams to headless runs and expects each to end in time with status 0
// and no messages. The run number alone decides flavour, seed and size, so a failing run can be
// made again whatever thread it was on. Workers draw run numbers from a shared counter and note
// failures in a slot of their own, which the main thread reads once they have all been joined.
enum class Flavour {
    AnyBytes,     ///< every byte value alike
    LongLines,    ///< printable runs far past 255 bytes between Enters
    NulHeavy,     ///< mostly 0 bytes: scan codes, Ctrl+Break
    FfHeavy,      ///< mostly 0xFF
    ShowAnswers,  ///< the keys the show asks for, no Ctrl+C: reaches deep into the show
};

std::string makeStream(Flavour flavour, std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> percent(0, 99);
    // Three of the 31 characters are Enter, so about one key in ten finishes a line and the show
    // moves on.
    const std::string answers = "abfwjJn0123456789 -+.eE&Hh,\"\n\n\n";
    std::uniform_int_distribution<std::size_t> answer(0, answers.size() - 1);
    for (std::size_t i = 0; i < size; ++i) {
        // This byte is drawn for every flavour, and the two heavy ones fall back on it in about 30
        // of 100 cases.
        char c = static_cast<char>(byte(random));
        switch (flavour) {
            case Flavour::AnyBytes:
                break;
            case Flavour::LongLines:
                // Enter stands at 699, 1399 and so on, after 699 characters from '!' to 'z'.
                c = (i % 700 == 699) ? '\n' : static_cast<char>('!' + byte(random) % 90);
                break;
            case Flavour::NulHeavy:
                c = percent(random) < 70 ? '\0' : c;
                break;
            case Flavour::FfHeavy:
                c = percent(random) < 70 ? '\xFF' : c;
                break;
            case Flavour::ShowAnswers:
                c = answers[answer(random)];
                break;
        }
        bytes[i] = c;
    }
    return bytes;
}

TEST(GarbageInput, TwoHundredRandomStreamsAllEndNormally) {
    constexpr int kRuns = 200;
    constexpr std::size_t kLargest = 1 << 20;
    std::atomic<int> next{0};
    // The vector has its full size from the start, so the workers write to separate elements
    // without a lock.
    std::vector<std::string> failures(kRuns);
    auto worker = [&] {
        for (int run = next++; run < kRuns; run = next++) {
            std::mt19937 random(static_cast<unsigned>(run) * 7919u + 17u);
            const auto flavour = static_cast<Flavour>(run % 5);
            // Sizes spread from a few bytes to a megabyte; every tenth run is the largest.
            const std::size_t size =
                run % 10 == 9 ? kLargest
                              : std::uniform_int_distribution<std::size_t>(1, kLargest)(random) >>
                                    (run % 4 * 4);
            const std::string stream = makeStream(flavour, random, size);
            const ProgramResult result = runBigdeal({"--headless", "--time", "10:00:00.00"}, stream,
                                                    2 * support::runLimit());
            if (result.timedOut || result.exitStatus != 0 || !result.standardError.empty()) {
                failures[static_cast<std::size_t>(run)] =
                    "run " + std::to_string(run) + " (flavour " +
                    std::to_string(static_cast<int>(flavour)) + ", " + std::to_string(size) +
                    " bytes): exit " + std::to_string(result.exitStatus) + " signal " +
                    std::to_string(result.signal) + (result.timedOut ? " timed out" : "") + " " +
                    result.standardError.substr(0, 300);
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp still gives one
    // worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::jthread> pool;
    for (unsigned i = 0; i < threads; ++i) {
        pool.emplace_back(worker);
    }
    // Destroying the jthreads joins them, so this must come before the failures are read.
    pool.clear();
    for (const std::string& failure : failures) {
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

}  // namespace
}  // namespace bigdeal
