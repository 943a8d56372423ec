/*
 * Turns a folder of recorded test games into values that a test can play. A `replay` entry in a
 * game's folder decides its kind: with one, header and keys are split out of that text; without
 * one, keys and time are read separately. The non-empty replay header then marks the kind when the
 * arguments are chosen.
 */
#include "support/GoldenGames.h"

#include <algorithm>

#include "support/TextFiles.h"

namespace bigdeal::support {

namespace {

const std::filesystem::path kGames = std::filesystem::path(BIGDEAL_TEST_DIR) / "golden" / "games";

}  // namespace

std::vector<std::string> GoldenGame::headlessArguments() const {
    if (isReplay()) {
        return {"--headless", "--replay", (folder / "replay").string()};
    }
    return {"--headless", "--time", time};
}

GoldenGame goldenGame(const std::string& name) {
    GoldenGame game;
    game.name = name;
    game.folder = kGames / name;
    if (std::filesystem::exists(game.folder / "replay")) {
        const std::string replay = readFile(game.folder / "replay");
        // The marker is 6 bytes long, so the cut falls just behind it: "h\nkeys\nab" has it at 1,
        // giving the header "h\nkeys\n" and the keys "ab".
        const std::size_t keys = replay.find("\nkeys\n") + 6;
        game.replayHeader = replay.substr(0, keys);
        game.keys = replay.substr(keys);
        return game;
    }
    game.keys = readFile(game.folder / "keys");
    game.time = readFile(game.folder / "time");
    game.time.erase(game.time.find_last_not_of(" \r\n") + 1);
    return game;
}

std::vector<GoldenGame> goldenGames() {
    std::vector<GoldenGame> games;
    for (const auto& entry : std::filesystem::directory_iterator(kGames)) {
        if (entry.is_directory()) {
            games.push_back(goldenGame(entry.path().filename().string()));
        }
    }
    // Directory iteration has no set order; sorting keeps the list the same from run to run.
    std::ranges::sort(games, {}, &GoldenGame::name);
    return games;
}

}  // namespace bigdeal::support
