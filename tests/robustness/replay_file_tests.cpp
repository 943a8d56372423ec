// Records and replays as a user runs them: every golden game recorded and replayed gives its
// screens again; a record cut short ends where it was cut, as the end of standard input does; a
// file that is no replay, and a record that cannot be written, are refused with one line and
// exit 2 before anything is shown; a record is never written through a link at its name.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>

#include "files/Descriptor.h"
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
using support::GoldenGame;
using support::inQuotes;
using support::readFile;
using support::runBigdeal;
using support::TemporaryFolder;
using support::writeFile;

// The header of a record made with --time 12:00:00.00 from piped input. It is 54 bytes long, and
// the bytes that follow it are the keys exactly as they were typed.
const std::string kHeader = "bigdeal replay 1\ntime 12:00:00.00\ninteractive no\nkeys\n";

/// The text dumps of a folder (NNNN.txt), in order.
std::vector<std::string> textDumps(const fs::path& folder) {
    std::vector<std::string> dumps;
    for (const fs::path& file : support::dumpFiles(folder, ".txt")) {
        dumps.push_back(readFile(file));
    }
    return dumps;
}

/// The games kept as a key script and a time.
std::vector<GoldenGame> scriptedGames() {
    // A replay has no separate script to type, so only the other games can be played with --time
    // and standard input and then recorded.
    std::vector<GoldenGame> games = support::goldenGames();
    std::erase_if(games, [](const GoldenGame& game) { return game.isReplay(); });
    return games;
}

// Each game runs twice, once from its keys and once from the record of that run. Both sets of
// screens are compared with the stored ones rather than with each other, so a mistake that both
// runs share still shows. The replay gets no --time, as the header carries it.
TEST(Replay, EveryGoldenGameRecordedAndReplayedShowsItsScreensAgain) {
    const std::vector<GoldenGame> games = scriptedGames();
    // With no games the loop below would pass without having checked anything.
    ASSERT_FALSE(games.empty());
    for (const GoldenGame& game : games) {
        SCOPED_TRACE(game.name);
        TemporaryFolder folder;
        const fs::path record = folder.path() / "game.replay";
        const auto played = runBigdeal({"--headless", "--time", game.time, "--record",
                                        record.string(), "--dump", (folder.path() / "a").string()},
                                       game.keys);
        ASSERT_EQ(played.exitStatus, 0) << played.standardError;
        EXPECT_TRUE(readFile(record).starts_with("bigdeal replay 1\ntime " + game.time +
                                                 "\ninteractive no\nkeys\n"));
        // Standard input is not read: the keys come from the replay.
        const auto replayed = runBigdeal(
            {"--headless", "--replay", record.string(), "--dump", (folder.path() / "b").string()},
            "xyz");
        ASSERT_EQ(replayed.exitStatus, 0) << replayed.standardError;
        const std::vector<std::string> expected = textDumps(game.expected());
        EXPECT_EQ(textDumps(folder.path() / "a"), expected);
        EXPECT_EQ(textDumps(folder.path() / "b"), expected);
    }
}

// Each round plays the same first part of the keys in two ways, from a shortened record and from
// standard input that ends there, and expects the same screens from both.
TEST(Replay, ARecordCutShortEndsWhereItWasCutAsTheEndOfInputDoes) {
    const GoldenGame game = support::goldenGame("cash-refused-J");
    const std::string& keys = game.keys;
    TemporaryFolder folder;
    const fs::path record = folder.path() / "game.replay";
    ASSERT_EQ(runBigdeal({"--headless", "--time", game.time, "--record", record.string()}, keys)
                  .exitStatus,
              0);
    const std::string whole = readFile(record);
    // This is the place of the first key. With a time such as 12:00:00.00, "keys\n" is found at
    // 49, after lines of 17, 17 and 15 bytes, so the keys start at 54.
    const std::size_t keysStart = whole.find("keys\n") + 5;
    // Steps of 13 keep the number of runs down while cutting at varied places: 40 keys would be
    // cut at 0, 13, 26 and 39. Length 0 leaves a header without any key, which is still a whole
    // replay.
    for (std::size_t length = 0; length <= keys.size(); length += 13) {
        SCOPED_TRACE(length);
        const fs::path cut = folder.path() / "cut.replay";
        writeFile(cut, whole.substr(0, keysStart + length));
        // Both dump folders are new in each round, so that no screens of a longer or shorter cut
        // are mixed in.
        TemporaryFolder viaReplay;
        TemporaryFolder viaInput;
        const auto replayed = runBigdeal(
            {"--headless", "--replay", cut.string(), "--dump", viaReplay.path().string()}, "");
        // This run has no header to take the time from, so it needs the game's --time to show the
        // same screens as the replay.
        const auto input =
            runBigdeal({"--headless", "--time", game.time, "--dump", viaInput.path().string()},
                       keys.substr(0, length));
        EXPECT_EQ(replayed.exitStatus, 0) << replayed.standardError;
        EXPECT_EQ(input.exitStatus, 0);
        EXPECT_EQ(textDumps(viaReplay.path()), textDumps(viaInput.path()));
    }
}

TEST(Replay, FilesThatAreNoReplayAreRefusedBeforeAnythingIsShown) {
    struct Case {
        const char* name;
        std::string contents;
        const char* reason;
    };
    const std::string header = "bigdeal replay 1\ntime 12:00:00.00\ninteractive no\nkeys\n";
    const Case cases[] = {
        {"empty", "", "it is not a bigdeal replay"},
        {"script", "aHans\n1\n", "it is not a bigdeal replay"},
        {"later", "bigdeal replay 2\ntime 12:00:00.00\n", "it is a replay of version 2"},
        {"cut", header.substr(0, 30), "its header is cut short"},
        {"bad-time", "bigdeal replay 1\ntime noon\ninteractive no\nkeys\na",
         "its header's line 2 is not \"time HH:MM:SS.cc\""},
        {"no-keys-line", "bigdeal replay 1\ntime 12:00:00.00\ninteractive no\naHans\n",
         "its header's line 4 is not \"keys\""},
        {"crlf", "bigdeal replay 1\r\ntime 12:00:00.00\r\ninteractive no\r\nkeys\r\n",
         "its header's line 1 ends in CR LF, where a replay's lines end in LF alone"},
        {"blank", "bigdeal replay 1 \ntime 12:00:00.00\ninteractive no\nkeys\n",
         "its header's line 1 has a blank in its version \"1 \""},
        {"leading-zero", "bigdeal replay 01\ntime 12:00:00.00\ninteractive no\nkeys\n",
         "its header's line 1's version \"01\" has a leading zero"},
        {"huge-version", "bigdeal replay " + std::string(1 << 20, '9') + "\n",
         "it is a replay of version 99999999999999999999…, and this bigdeal plays version 1 "
         "only"},
    };
    TemporaryFolder folder;
    // The test does not make this folder itself, and all the refused runs share the name.
    const fs::path dumps = folder.path() / "dumps";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name is also the file's name. The terminal check after the loop uses the file
        // "empty" again, so renaming that case would turn the check into one of a missing file,
        // which would still pass.
        const fs::path file = folder.path() / c.name;
        writeFile(file, c.contents);
        const auto result = runBigdeal(
            {"--headless", "--replay", file.string(), "--dump", dumps.string()}, "aHans\n");
        expectRefused(result, "cannot replay " + inQuotes(file) + ": " + c.reason, dumps);
    }
    const auto missing = runBigdeal(
        {"--headless", "--replay", (folder.path() / "missing").string(), "--dump", dumps.string()},
        "");
    expectRefused(missing, "cannot replay ", dumps);
    // Linux lets a folder be opened for reading and fails only the read, so a successful opening
    // does not yet mean that there is a file to play.
    const auto aFolder = runBigdeal(
        {"--headless", "--replay", folder.path().string(), "--dump", dumps.string()}, "");
    expectRefused(aFolder, "cannot replay ", dumps);
    // The replay is read before a host is chosen: no terminal is needed to be told.
    const auto terminal =
        runBigdeal({"--terminal", "--replay", (folder.path() / "empty").string()}, "");
    EXPECT_EQ(terminal.exitStatus, 2);
    EXPECT_TRUE(terminal.standardError.starts_with("bigdeal: cannot replay "))
        << terminal.standardError;
}

// A named pipe stands in for a replay that arrives slowly. The program must start on the header
// without waiting for more bytes or for the end of the file, and play the keys once they come.
TEST(Replay, AHeaderIsTakenAsSoonAsItsLinesHaveArrived) {
    TemporaryFolder folder;
    const fs::path pipe = folder.path() / "replay";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path dumps = folder.path() / "dumps";
    support::WaitingRun run({"--headless", "--replay", pipe.string(), "--dump", dumps.string()});
    // If the program did not start, nobody would open the reading end, and the opening below would
    // block for good.
    ASSERT_TRUE(run.started());
    // Opening blocks until the program opens the other end.
    std::ofstream writer(pipe, std::ios::binary);
    // Without the flush the header would stay in the stream's buffer, and the program would have
    // nothing to start on while the test waits for its first screen.
    writer << kHeader << std::flush;
    // A slow writer: the game starts on the header alone, and waits for its keys.
    EXPECT_NE(support::waitForFile(dumps / "0001.txt", support::settleLimit()), "");
    writer << "aHans\n" << std::flush;
    // Closing the only writing end gives the program the end of the file. It must come before the
    // wait for the exit, or the program could still be waiting for keys.
    writer.close();
    EXPECT_EQ(run.finish(""), 0) << run.errors();
    EXPECT_GE(support::dumpFiles(dumps, ".txt").size(), 3u);
}

TEST(Record, ARecordThatCannotBeWrittenIsRefusedBeforeTheShowStarts) {
    TemporaryFolder sandbox;
    const fs::path precious = sandbox.path() / "precious";
    writeFile(precious, "precious");
    const fs::path pipe = sandbox.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path readOnly = sandbox.path() / "read-only";
    fs::create_directory(readOnly);
    // Without write permission the folder can be listed and entered, but no file can be made in
    // it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path name;
        const char* reason;
    };
    // The sandbox appears twice: without a slash its path names a folder, while with one at the
    // end the last part of the path is empty. The file "precious" is also used as if it were a
    // folder. For /proc the reason is left empty, so that only the text before it is expected.
    std::vector<Case> cases = {
        {sandbox.path(), "it is a folder"},
        {sandbox.path() / "missing" / "game.replay", "No such file or directory"},
        {precious / "game.replay", "Not a directory"},
        {pipe, "it is not a file"},
        {sandbox.path().string() + "/", "it names no file"},
        // Refused even for root: the kernel's own folders. Nobody may write a file into /sys,
        // as a folder without write permission refuses everyone else.
        {"/proc/bigdeal.replay", ""},
        {"/sys/bigdeal.replay", "Permission denied"},
    };
    // Root passes the permission check of an ordinary folder, so for root this record would be
    // made and not refused.
    if (::geteuid() != 0) {
        cases.push_back({readOnly / "game.replay", "Permission denied"});
    }
    const fs::path dumps = sandbox.path() / "dumps";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runBigdeal(
            {"--headless", "--record", c.name.string(), "--dump", dumps.string()}, "aHans\n");
        expectRefused(result, "cannot record into " + inQuotes(c.name) + ": " + c.reason, dumps);
    }
    // The refused runs must leave what they were pointed at as it was: the file keeps its text,
    // the pipe is still a pipe, and the folder is still empty.
    EXPECT_EQ(readFile(precious), "precious");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_empty(readOnly));
}

TEST(Record, WhatStandsAtTheNameIsReplacedNeverWrittenThrough) {
    TemporaryFolder sandbox;
    const fs::path outside = sandbox.path() / "outside";
    writeFile(outside, "outside");
    const fs::path link = sandbox.path() / "link.replay";
    fs::create_symlink(outside, link);
    const fs::path dangling = sandbox.path() / "dangling.replay";
    // The target is never made by the test. A record written through this link would create it,
    // which the check for "nowhere" after the loop would find.
    fs::create_symlink(sandbox.path() / "nowhere", dangling);
    const fs::path earlier = sandbox.path() / "earlier.replay";
    writeFile(earlier, "an earlier record");
    for (const fs::path& name : {link, dangling, earlier}) {
        SCOPED_TRACE(name);
        const auto result = runBigdeal(
            {"--headless", "--time", "12:00:00.00", "--record", name.string()}, "aHans\n");
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        // A record written through the link would leave the link standing; here the name itself
        // must have become the file.
        EXPECT_FALSE(fs::is_symlink(name));
        EXPECT_EQ(readFile(name),
                  "bigdeal replay 1\ntime 12:00:00.00\ninteractive no\nkeys\naHans\n");
    }
    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_FALSE(fs::exists(sandbox.path() / "nowhere"));
    // A name that starts with a dot would be a helper file that a run made on its way to the
    // record and did not clear away.
    for (const auto& entry : fs::directory_iterator(sandbox.path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left behind: " << entry.path();
    }
}

TEST(Record, NamesUpToTheFileSystemsLimitAreTakenAndOneMoreIsRefused) {
    TemporaryFolder sandbox;
    // 255 bytes is the usual limit for one name on Linux. At 248, a helper name made by adding 8
    // characters to the record's would already be too long, so the record's own name must not be
    // refused because of such a helper.
    for (const std::size_t length : {std::size_t{248}, std::size_t{255}}) {
        SCOPED_TRACE(length);
        const fs::path record = sandbox.path() / std::string(length, 'r');
        const auto result = runBigdeal(
            {"--headless", "--time", "12:00:00.00", "--record", record.string()}, "aHans\n");
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        EXPECT_EQ(readFile(record), kHeader + "aHans\n");
    }
    const fs::path tooLong = sandbox.path() / std::string(256, 'r');
    const fs::path dumps = sandbox.path() / "dumps";
    const auto result = runBigdeal(
        {"--headless", "--record", tooLong.string(), "--dump", dumps.string()}, "aHans\n");
    expectRefused(result, "cannot record into " + inQuotes(tooLong) + ": File name too long",
                  dumps);
}

/// The names made, removed or moved in a folder while it was watched.
class FolderChanges {
  public:
    // Watching starts here and covers the folder's direct entries, not those of folders within it.
    // IN_NONBLOCK makes a read of an empty queue fail at once, which is how seen() finds its end,
    // and IN_CLOEXEC keeps the descriptor from the programs that the test starts.
    explicit FolderChanges(const fs::path& folder)
        : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(watch_.get(), folder.c_str(),
                            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }

    /// The names with what happened to them, in order; the kernel tells them as they happen.
    std::vector<std::string> seen() const {
        // Reading takes the events out of the kernel's queue, so a second call would give only
        // what happened since the first.
        std::vector<std::string> changes;
        // Events are read in place through a pointer, hence the alignment. The size must hold at
        // least one event with the longest name, or the read would fail; 4096 bytes hold several.
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(watch_.get(), buffer, sizeof buffer)) > 0) {
            // One read can bring several events of different lengths. Each has a fixed part of 16
            // bytes and then len bytes of name, padded with zeros: with a len of 16 the next event
            // starts 32 bytes further on.
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Both halves of a move read as "moved ", so a rename within the folder gives two
                // entries, the old name and then the new one.
                const char* what = (event->mask & IN_CREATE) != 0   ? "made "
                                   : (event->mask & IN_DELETE) != 0 ? "removed "
                                                                    : "moved ";
                changes.push_back(what + std::string(event->name));
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return changes;
    }

  private:
    Descriptor watch_;
};

// The record's name passes the check, and the run then fails on its dump folder, so it ends before
// any recording. All that the watch sees between is the work of the check itself.
TEST(Record, TheCheckAtTheStartMakesMovesAndRemovesNoFileInTheFolder) {
    // Whatever the check did to the folder, a kill in its midst could leave behind.
    struct Case {
        const char* name;
        void (*make)(const fs::path& record);
    };
    const Case cases[] = {
        {"nothing there", [](const fs::path&) {}},
        {"a file there", [](const fs::path& record) { writeFile(record, "precious"); }},
        {"a link there",
         [](const fs::path& record) {
             // The link points to a missing file in the watched folder, so a check that opened the
             // link and created its target would show up as a made file.
             fs::create_symlink(record.string() + ".elsewhere", record);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder sandbox;
        const fs::path folder = sandbox.path() / "records";
        fs::create_directory(folder);
        const fs::path record = folder / "game.replay";
        c.make(record);
        // The link itself is looked at, not its target, which does not exist. Where nothing stands
        // at the name, the type is "not found" rather than an error.
        const auto before = fs::symlink_status(record).type();
        // Past the check, the run is refused a dump folder that is a file.
        const fs::path notAFolder = sandbox.path() / "not-a-folder";
        writeFile(notAFolder, "");
        // The watch begins after the case has set up its file or link, so that the test's own
        // changes are not counted. The file "not-a-folder" lies outside the watched folder.
        const FolderChanges changes(folder);

        const auto result = runBigdeal(
            {"--headless", "--record", record.string(), "--dump", notAFolder.string()}, "aHans\n");
        EXPECT_EQ(result.exitStatus, 2);
        // This proves that the run got past the record. Had it been refused for the record, an
        // empty list of changes would say nothing about the check.
        EXPECT_NE(result.standardError.find("dump folder"), std::string::npos)
            << result.standardError;
        EXPECT_EQ(changes.seen(), std::vector<std::string>{});
        EXPECT_EQ(fs::symlink_status(record).type(), before);
        if (fs::is_regular_file(fs::symlink_status(record))) {
            EXPECT_EQ(readFile(record), "precious");
        }
    }
}

TEST(Record, ASecondRunIsRefusedTheFileThatARunRecordsInto) {
    // Recording into it anew, or continuing the show it holds.
    for (const char* option : {"--record", "--continue"}) {
        SCOPED_TRACE(option);
        TemporaryFolder sandbox;
        const fs::path record = sandbox.path() / "game.replay";
        // No keys are given yet, so this run stays in its game and holds the record until finish()
        // below.
        support::WaitingRun first(
            {"--headless", "--time", "12:00:00.00", "--record", record.string()});
        ASSERT_TRUE(first.started());
        // The second run may start only once the first has its record in place; otherwise it could
        // come first and be the one that records.
        ASSERT_NE(support::waitForFile(record, support::settleLimit()), "");

        const fs::path dumps = sandbox.path() / "dumps";
        const auto second = runBigdeal(
            {"--headless", option, record.string(), "--dump", dumps.string()}, "aOtto\n");
        expectRefused(
            second,
            "cannot record into " + inQuotes(record) + ": another bigdeal run is recording into it",
            dumps);
        // The refusal must not disturb the first run. The second run's keys hold another name, so
        // that any of them in the record would be noticed.
        EXPECT_EQ(first.finish("aHans\n"), 0) << first.errors();
        EXPECT_EQ(readFile(record), kHeader + "aHans\n");
    }
}

TEST(Record, ARecordRemovedOrReplacedDuringTheGameIsReportedAtTheEnd) {
    struct Case {
        const char* name;
        void (*change)(const fs::path& record);
        const char* says;
    };
    const Case cases[] = {
        {"removed", [](const fs::path& record) { fs::remove(record); }, "it was removed"},
        {"folder-removed", [](const fs::path& record) { fs::remove_all(record.parent_path()); },
         "it was removed"},
        {"replaced",
         [](const fs::path& record) {
             // The new file is made beside the record and renamed over it, so that the name leads
             // to another file. Writing into the record would only change the text of the same
             // file.
             writeFile(record.string() + ".new", "another record");
             fs::rename(record.string() + ".new", record);
         },
         "it was replaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder sandbox;
        const fs::path record = sandbox.path() / "records" / "game.replay";
        // The record gets a folder of its own, so that "folder-removed" can delete the whole of it
        // and leave the sandbox standing.
        fs::create_directory(record.parent_path());
        support::WaitingRun run(
            {"--headless", "--time", "12:00:00.00", "--record", record.string()});
        ASSERT_TRUE(run.started());
        // The change must meet a record that exists. Made earlier, it would be a change before the
        // game and not during it.
        ASSERT_NE(support::waitForFile(record, support::settleLimit()), "");
        c.change(record);

        EXPECT_EQ(run.finish("aHans\n"), 2);
        const std::string errors = run.errors();
        EXPECT_EQ(std::ranges::count(errors, '\n'), 1) << errors;
        EXPECT_TRUE(errors.starts_with("bigdeal: ")) << errors;
        EXPECT_NE(errors.find(inQuotes(record) + ": " + c.says), std::string::npos) << errors;
        // Only the "replaced" case leaves a file at the name. It belongs to someone else by then,
        // so the run must not write its own record over it.
        if (fs::exists(record)) {
            EXPECT_EQ(readFile(record), "another record");
        }
    }
}

TEST(Record, SomeoneElsesFileInASharedFolderIsRefusedBeforeAnythingIsMade) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "playing a second user needs root";
    }
    TemporaryFolder sandbox;
    // The second user has to pass through the sandbox to reach the program and the shared folder.
    // The permissions are added, so the owner keeps its own.
    fs::permissions(sandbox.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    // Like /tmp: everyone makes files in it, and only its owner removes or replaces them.
    const fs::path shared = sandbox.path() / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path theirs = shared / "game.replay";
    writeFile(theirs, "their record");
    const fs::path program = sandbox.path() / "bigdeal";
    // The copy lies where the second user can reach it, whatever the permissions of the folders
    // above the built program.
    fs::copy_file(BIGDEAL_BINARY, program);

    const fs::path dumps = shared / "dumps";
    // setpriv gives up root's user, group and further groups and then runs the program, so the run
    // is a stranger to the file, which root owns.
    const auto result = support::runProgram(
        support::Launch{
            .program = "setpriv",
            .arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", program.string(),
                          "--headless", "--record", theirs.string(), "--dump", dumps.string()}},
        "aHans\n", support::runLimit());
    // The sticky bit lets the stranger make files here but not replace those of others, and the
    // kernel answers such a rename with "Operation not permitted".
    expectRefused(result, "cannot record into " + inQuotes(theirs) + ": Operation not permitted",
                  dumps);
    EXPECT_EQ(readFile(theirs), "their record");
    // The dump folder would lie in the same shared folder, so a count of one rules out both it and
    // any helper file.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator{}), 1);
}

TEST(Record, AFileOrFolderMarkedToKeepItsNamesIsRefusedBeforeAnythingIsMade) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "marking a file immutable or append-only needs root";
    }
    struct Case {
        const char* mark;
        bool onTheFolder;
    };
    // An immutable or append-only file cannot be renamed over. An append-only folder takes new
    // files but lets none be removed or renamed, so a file made there just to try would stay.
    for (const Case c : {Case{"+i", false}, Case{"+a", false}, Case{"+a", true}}) {
        SCOPED_TRACE(std::string(c.mark) + (c.onTheFolder ? " on the folder" : " on the file"));
        TemporaryFolder sandbox;
        const fs::path folder = sandbox.path() / "records";
        fs::create_directory(folder);
        const fs::path record = folder / "game.replay";
        writeFile(record, "precious");
        const fs::path marked = c.onTheFolder ? folder : record;
        if (support::runCommand({"chattr", c.mark, marked.string()}).exitStatus != 0) {
            GTEST_SKIP() << "the file system keeps no such marks";
        }
        const auto result = runBigdeal({"--headless", "--record", record.string(), "--dump",
                                        (sandbox.path() / "dumps").string()},
                                       "aHans\n");
        // The mark goes before the checks and before the sandbox is cleared away, as a marked file
        // or folder could not be removed.
        support::runCommand({"chattr", "-ia", marked.string()});
        expectRefused(result,
                      "cannot record into " + inQuotes(record) + ": Operation not permitted",
                      sandbox.path() / "dumps");
        EXPECT_EQ(readFile(record), "precious");
    }
}

/// Records the keys with the files that the program writes limited to `limitBytes`, and exits
/// as the program did, with its messages.
[[noreturn]] void recordWithinLimit(const fs::path& record, const std::string& keys,
                                    rlim_t limitBytes) {
    // The limit is inherited by the program; the signal that it would send is ignored, so that
    // the write fails instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // Both the soft and the hard limit are set, which cannot be undone without privileges.
    // EXPECT_EXIT runs this function in a child process, so the other tests keep their limits.
    const rlimit limit{limitBytes, limitBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto result = runBigdeal({"--headless", "--record", record.string()}, keys);
    // EXPECT_EXIT matches its pattern against what this process writes to standard error, so the
    // program's messages are passed on.
    std::fputs(result.standardError.c_str(), stderr);
    std::exit(result.exitStatus);
}

TEST(Record, AWriteThatFailsDuringTheGameEndsItWithStatus2) {
    TemporaryFolder folder;
    // A name typed far past the end of the line, a key more than the record may hold.
    const std::string keys = "a" + std::string(1998, 'x') + "\n";
    // The keys are 1 + 1998 + 1 = 2000 bytes and the header is 54, so the whole record needs 2054
    // bytes against a limit of 2030. The header fits and the game starts; the write fails only
    // among the keys.
    EXPECT_EXIT(recordWithinLimit(folder.path() / "game.replay", keys, keys.size() + 30),
                ::testing::ExitedWithCode(2),
                "^bigdeal: cannot go on recording into .*: File too large\n$");
}

}  // namespace
}  // namespace bigdeal
