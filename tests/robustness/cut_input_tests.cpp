// Every golden game with its keys cut after every byte (a replay's behind its header): each run
// ends normally, quickly, and its last screen is the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "support/GoldenGames.h"
#include "support/HeadlessDumps.h"
#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using support::GoldenGame;
using support::runBigdeal;
using support::TemporaryFolder;

// Each run must end within two seconds, as the build and the machine allow.
const std::chrono::milliseconds kRunLimit = support::scaled(std::chrono::seconds(2));

// The header line of the last dump in the folder.
std::string lastHeader(const fs::path& folder) {
    const std::vector<support::Dump> dumps = support::readDumps(folder);
    return dumps.empty() ? "no dump" : dumps.back().header;
}

TEST(CutInput, EveryPrefixOfEveryGoldenGameEndsNormally) {
    struct Run {
        // Points into the list of games, which must therefore outlive the runs and stay unchanged.
        const GoldenGame* game;
        std::size_t length;
    };
    const std::vector<GoldenGame> games = support::goldenGames();
    // Without any games there would be no runs, and the test would pass having checked nothing.
    ASSERT_FALSE(games.empty());
    std::vector<Run> runs;
    for (const GoldenGame& game : games) {
        // The full length is included, so a game with 3 bytes of keys gives 4 runs, from no input
        // to all of it.
        for (std::size_t length = 0; length <= game.keys.size(); ++length) {
            runs.push_back({&game, length});
        }
    }
    std::atomic<std::size_t> next{0};
    // One slot for each run, sized before the threads start. Each worker writes only the slots
    // whose numbers it drew, so no lock is needed. An empty slot means the run passed.
    std::vector<std::string> failures(runs.size());
    auto worker = [&] {
        for (std::size_t i = next++; i < runs.size(); i = next++) {
            const Run& run = runs[i];
            // A new folder for each run, so that the last dump found is this run's own.
            TemporaryFolder dumps;
            const GoldenGame& game = *run.game;
            const std::string cut = game.keys.substr(0, run.length);
            const auto result =
                !game.isReplay()
                    ? runBigdeal({"--headless", "--time", game.time, "--dump", dumps.path()}, cut,
                                 kRunLimit)
                    : runBigdeal({"--headless", "--replay", "/dev/stdin", "--dump", dumps.path()},
                                 game.replayHeader + cut, kRunLimit);
            const std::string header = lastHeader(dumps.path());
            if (result.timedOut || result.exitStatus != 0 ||
                header.find(" wait=end ") == std::string::npos) {
                failures[i] = run.game->name + " cut after " + std::to_string(run.length) +
                              " bytes: exit " + std::to_string(result.exitStatus) +
                              (result.timedOut ? " (too slow)" : "") + ", last dump '" + header +
                              "' " + result.standardError.substr(0, 200);
            }
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown, and the lower bound still
    // gives one worker.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    {
        // The inner block ends the pool's life here: each jthread joins when destroyed, so the
        // failures are complete before they are read.
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back(worker);
        }
    }
    std::size_t failed = 0;
    for (const std::string& failure : failures) {
        // The count goes up for every failure, but only the first 20 are printed in full. The
        // check after the loop reports the total.
        if (!failure.empty() && ++failed <= 20) {
            ADD_FAILURE() << failure;
        }
    }
    EXPECT_EQ(failed, 0u) << "of " << runs.size() << " prefixes";
    std::printf("cut input: %zu prefixes of %zu golden games run, %zu failed\n", runs.size(),
                games.size(), failed);
}

}  // namespace
}  // namespace bigdeal
