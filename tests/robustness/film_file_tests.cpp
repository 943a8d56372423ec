// A replay's film as a user writes it: the same bytes every run, replacing what stands at its
// name but never writing through a link there; a film that cannot be written is refused with
// one line and exit 2 before anything is played, and leaves the replay as it was; a pace that
// cannot be taken is refused too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GoldenGames.h"
#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using support::readFile;
using support::runBigdeal;
using support::TemporaryFolder;
using support::writeFile;

/// A golden game's replay in the folder.
fs::path replayIn(const TemporaryFolder& folder) {
    const support::GoldenGame game = support::goldenGame("recorded-in-a-window");
    const fs::path replay = folder.path() / "game.rec";
    writeFile(replay, game.replayHeader + game.keys);
    return replay;
}

TEST(FilmFile, EveryRunWritesTheSameBytesOverWhatStoodThere) {
    const TemporaryFolder folder;
    const fs::path replay = replayIn(folder);
    const fs::path film = folder.path() / "game.gif";
    const fs::path other = folder.path() / "someone-elses";
    writeFile(other, "not to be written through");
    fs::create_symlink(other, film);
    const support::ProgramResult first = runBigdeal({"--replay", replay, "--film", film}, "");
    ASSERT_EQ(first.exitStatus, 0) << first.standardError;
    EXPECT_EQ(first.standardError, "");
    EXPECT_FALSE(fs::is_symlink(film));
    EXPECT_EQ(readFile(other), "not to be written through");
    const std::string bytes = readFile(film);
    EXPECT_TRUE(bytes.starts_with("GIF89a"));
    const support::ProgramResult second = runBigdeal({"--replay", replay, "--film", film}, "");
    ASSERT_EQ(second.exitStatus, 0) << second.standardError;
    EXPECT_EQ(readFile(film), bytes);
    // Nothing left beside them: no hidden file of a write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
}

TEST(FilmFile, OneThatCannotBeWrittenIsRefusedBeforeThePlay) {
    const TemporaryFolder folder;
    const fs::path replay = replayIn(folder);
    const std::string replayBytes = readFile(replay);
    fs::create_directory(folder.path() / "folder");
    struct Case {
        std::string film;
        std::string says;
    };
    for (const Case& c :
         {Case{(folder.path() / "folder").string(), "it is a folder"},
          Case{replay.string(), "it is the replay that the film is made of"},
          Case{(folder.path() / "missing" / "f.gif").string(), "No such file or directory"},
          Case{"/dev/null", "it is not a file"}}) {
        const support::ProgramResult result =
            runBigdeal({"--replay", replay, "--film", c.film}, "");
        EXPECT_EQ(result.exitStatus, 2) << c.film;
        EXPECT_EQ(std::ranges::count(result.standardError, '\n'), 1) << result.standardError;
        EXPECT_EQ(result.standardError,
                  "bigdeal: cannot write the film into " + c.film + ": " + c.says + "\n");
        EXPECT_EQ(readFile(replay), replayBytes);
    }
}

TEST(FilmFile, IsMadeOfAReplayHeadlessOnly) {
    const TemporaryFolder folder;
    const fs::path replay = replayIn(folder);
    const fs::path film = folder.path() / "f.gif";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--film", film},
          {"--replay", replay, "--window", "--film", film},
          {"--replay", replay, "--film", film, "--terminal"}}) {
        const support::ProgramResult result = runBigdeal(arguments, "");
        EXPECT_EQ(result.exitStatus, 2) << arguments.back();
        EXPECT_TRUE(result.standardError.starts_with("bigdeal: --film")) << result.standardError;
        EXPECT_FALSE(fs::exists(film));
    }
}

/// A pace is one of four, for a replay that a person watches or that is filmed: where it would
/// change nothing it is refused rather than passed over.
TEST(ReplayPace, IsOneOfFourForAReplayWatchedOrFilmed) {
    const TemporaryFolder folder;
    const fs::path replay = replayIn(folder);
    const fs::path film = folder.path() / "f.gif";
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    for (const Case& c :
         {Case{{"--replay", replay, "--film", film, "--pace", "3"}, "--pace wants 0.5, 1, 2 or 4"},
          Case{{"--replay", replay, "--film", film, "--pace", "1/2"},
               "--pace wants 0.5, 1, 2 or 4"},
          Case{{"--headless", "--pace", "2"}, "--pace is the pace of a replay"},
          Case{{"--headless", "--replay", replay, "--pace", "2"},
               "--pace is the pace of a replay"}}) {
        const support::ProgramResult result = runBigdeal(c.arguments, "");
        EXPECT_EQ(result.exitStatus, 2) << c.says;
        EXPECT_TRUE(result.standardError.starts_with("bigdeal: " + c.says)) << result.standardError;
        EXPECT_FALSE(fs::exists(film));
    }
    for (const char* pace : {"0.5", "1", "2", "4"}) {
        const support::ProgramResult result =
            runBigdeal({"--replay", replay, "--film", film, "--pace", pace}, "");
        EXPECT_EQ(result.exitStatus, 0) << pace << ": " << result.standardError;
    }
}

}  // namespace
}  // namespace bigdeal
