// A show continued from its record file as a user runs it: a record cut inside a key goes on
// from the key before and grows into the record of the whole game; what is no record, and a
// record that cannot be written on, are refused with one line and exit 2 before anything is
// shown, the file left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/GoldenGames.h"
#include "support/HeadlessDumps.h"
#include "support/QuotedPath.h"
#include "support/RefusedStart.h"
#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"
#include "support/WaitingRun.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using support::expectRefused;
using support::inQuotes;
using support::readFile;
using support::runBigdeal;
using support::TemporaryFolder;
using support::writeFile;

// Ends with the "keys" line, so a test makes a full record by adding the typed keys straight after
// it.
const std::string kHeader = "bigdeal replay 1\ntime 12:00:00.00\ninteractive no\nkeys\n";

/// The dumps of a folder (NNNN.txt and NNNN.png), by name.
std::vector<std::pair<std::string, std::string>> dumps(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    // Texts come first and pictures after them for any folder, so comparing two of these lists
    // checks the number, names and bytes of the files at once.
    for (const char* extension : {".txt", ".png"}) {
        for (const fs::path& file : support::dumpFiles(folder, extension)) {
            // The name goes in without its folder, as full paths would make the dumps of two runs
            // differ even when the screens agree.
            files.emplace_back(file.filename().string(), readFile(file));
        }
    }
    return files;
}

TEST(Continue, ARecordCutInsideAKeyGoesOnFromTheKeyBeforeIntoTheWholeGame) {
    const support::GoldenGame game = support::goldenGame("break-in-line-input");
    TemporaryFolder folder;
    const fs::path whole = folder.path() / "whole.replay";
    const fs::path uncut = folder.path() / "uncut";
    ASSERT_EQ(runBigdeal({"--headless", "--time", game.time, "--record", whole.string(), "--dump",
                          uncut.string()},
                         game.keys)
                  .exitStatus,
              0);
    const std::string record = readFile(whole);
    // The first byte of the two-byte key Ctrl+Break, as a run killed amid its write leaves it.
    const std::size_t key = record.find(std::string("\0\0", 2));
    // The search above gives the length 2 because a plain C string would end at its first zero
    // byte. Without a match, key + 1 would wrap to 0 and the cut record would be empty.
    ASSERT_NE(key, std::string::npos);
    const fs::path cut = folder.path() / "cut.replay";
    // Keeps the first byte of the key and drops the second: a key at offset 100 leaves 101 bytes.
    // The continuing run is then fed from offset 100, the whole key again, since the half in the
    // record does not count.
    writeFile(cut, record.substr(0, key + 1));
    const fs::path continued = folder.path() / "continued";
    const auto result =
        runBigdeal({"--headless", "--continue", cut.string(), "--dump", continued.string()},
                   record.substr(key));
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    // The half key must be overwritten, not added to: a stray byte left in front of the repeated
    // key would show here.
    EXPECT_EQ(readFile(cut), record);
    EXPECT_EQ(dumps(continued), dumps(uncut));
}

TEST(Continue, WhatIsNoRecordIsRefusedBeforeAnythingIsShownAndLeftAsItWas) {
    struct Case {
        const char* name;
        std::string contents;
        const char* reason;
    };
    // The 30 characters of the last case are the first line with its newline (17) and "time
    // 12:00:00" (13), so that header ends inside its second line.
    const Case cases[] = {
        {"empty", "", "it is not a bigdeal replay"},
        {"script", "aHans\n1\n", "it is not a bigdeal replay"},
        {"later", "bigdeal replay 2\ntime 12:00:00.00\n", "it is a replay of version 2"},
        {"cut", kHeader.substr(0, 30), "its header is cut short"},
    };
    TemporaryFolder folder;
    const fs::path dumps = folder.path() / "dumps";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.path() / c.name;
        writeFile(file, c.contents);
        const auto result = runBigdeal(
            {"--headless", "--continue", file.string(), "--dump", dumps.string()}, "aHans\n");
        expectRefused(result, "cannot continue " + inQuotes(file) + ": " + c.reason, dumps);
        EXPECT_EQ(readFile(file), c.contents);
    }
    const fs::path missing = folder.path() / "missing";
    expectRefused(
        runBigdeal({"--headless", "--continue", missing.string(), "--dump", dumps.string()}, ""),
        "cannot continue " + inQuotes(missing) + ": No such file or directory", dumps);
    // Fails if the record is opened in a way that creates a missing file.
    EXPECT_FALSE(fs::exists(missing));
    expectRefused(
        runBigdeal({"--headless", "--continue", folder.path().string(), "--dump", dumps.string()},
                   ""),
        "cannot continue " + inQuotes(folder.path()) + ": it is a folder", dumps);
    const fs::path pipe = folder.path() / "pipe";
    // Nobody opens the other end, so a program that opened the pipe for plain reading would wait
    // for a writer instead of refusing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    expectRefused(
        runBigdeal({"--headless", "--continue", pipe.string(), "--dump", dumps.string()}, ""),
        "cannot continue " + inQuotes(pipe) + ": it is not a file", dumps);
}

TEST(Continue, ARecordInAFolderThatTakesNoNewFileIsRefusedAndKept) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    TemporaryFolder sandbox;
    const fs::path folder = sandbox.path() / "closed";
    fs::create_directory(folder);
    const fs::path record = folder / "game.replay";
    writeFile(record, kHeader + "aHans\n");
    // The record can still be found and read, but no new name can be made beside it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path dumps = sandbox.path() / "dumps";
    const auto result =
        runBigdeal({"--headless", "--continue", record.string(), "--dump", dumps.string()}, "2\n");
    // Given back before the checks, because deleting the record at clean-up needs write permission
    // on its folder.
    fs::permissions(folder, fs::perms::owner_all);
    // The message speaks of recording, not continuing: the record itself is good, and it is the
    // writing that fails.
    expectRefused(result, "cannot record into " + inQuotes(record) + ": Permission denied", dumps);
    EXPECT_EQ(readFile(record), kHeader + "aHans\n");
}

}  // namespace
}  // namespace bigdeal
