// The golden games as they are kept in tests/golden/games: each a key script and the time of
// day it is played at, or a replay, and the screens it is expected to show.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bigdeal::support {

struct GoldenGame {
    std::string name;
    std::filesystem::path folder;
    /// The key script; for a replay, the keys behind its header.
    std::string keys;
    /// The time of day of a key script; empty for a replay.
    std::string time;
    /// A replay's header up to its keys; empty for a key script.
    std::string replayHeader;

    bool isReplay() const { return !replayHeader.empty(); }
    /// The recorded screens' folder.
    std::filesystem::path expected() const { return folder / "expected"; }
    /// The options that play the whole game headless, with `standardInput()` on standard input:
    /// the replay file, or the time of day with the key script.
    std::vector<std::string> headlessArguments() const;
    std::string standardInput() const { return isReplay() ? std::string() : keys; }
};

/// Every golden game, by name.
std::vector<GoldenGame> goldenGames();

/// The golden game of that name.
GoldenGame goldenGame(const std::string& name);

}  // namespace bigdeal::support
