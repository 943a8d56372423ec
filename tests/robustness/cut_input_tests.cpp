// Every golden game with its keys cut after every byte (a replay's behind its header): each run
// ends normally, quickly, and its last screen is the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "support/HeadlessDumps.h"
#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runBigdeal;
using testing::TemporaryFolder;

// Each run must end within two seconds, as the build and the machine allow.
const std::chrono::milliseconds kRunLimit = testing::scaled(std::chrono::seconds(2));

struct Game {
    std::string name;
    std::string keys;
    std::string time;
    std::string replayHeader;  ///< for a game kept as a replay, whose keys follow it
};

std::vector<Game> goldenGames() {
    std::vector<Game> games;
    for (const auto& entry :
         fs::directory_iterator(fs::path(BIGDEAL_TEST_DIR) / "golden" / "games")) {
        const std::string name = entry.path().filename().string();
        if (fs::exists(entry.path() / "replay")) {
            const std::string replay = readFile(entry.path() / "replay");
            const std::size_t keys = replay.find("\nkeys\n") + 6;
            games.push_back({name, replay.substr(keys), "", replay.substr(0, keys)});
            continue;
        }
        std::string time = readFile(entry.path() / "time");
        time.erase(time.find_last_not_of(" \n") + 1);
        games.push_back({name, readFile(entry.path() / "keys"), time, ""});
    }
    std::ranges::sort(games, {}, &Game::name);
    return games;
}

// The header line of the last dump in the folder.
std::string lastHeader(const fs::path& folder) {
    const std::vector<testing::Dump> dumps = testing::readDumps(folder);
    return dumps.empty() ? "no dump" : dumps.back().header;
}

TEST(CutInput, EveryPrefixOfEveryGoldenGameEndsNormally) {
    struct Run {
        const Game* game;
        std::size_t length;
    };
    const std::vector<Game> games = goldenGames();
    ASSERT_FALSE(games.empty());
    std::vector<Run> runs;
    for (const Game& game : games) {
        for (std::size_t length = 0; length <= game.keys.size(); ++length) {
            runs.push_back({&game, length});
        }
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::string> failures(runs.size());
    auto worker = [&] {
        for (std::size_t i = next++; i < runs.size(); i = next++) {
            const Run& run = runs[i];
            TemporaryFolder dumps;
            const Game& game = *run.game;
            const std::string cut = game.keys.substr(0, run.length);
            const auto result =
                game.replayHeader.empty()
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
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back(worker);
        }
    }
    std::size_t failed = 0;
    for (const std::string& failure : failures) {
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
