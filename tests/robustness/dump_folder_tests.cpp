// The dump folder: made when missing, refused with one line and exit 2 when unusable, holding
// an earlier run's dumps or dumped into by another run at the same time, and no file outside
// it or of someone else's in it touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "support/HeadlessDumps.h"
#include "support/RunProgram.h"
#include "support/SpawnedProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"
#include "support/WaitingRun.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using support::readFile;
using support::runBigdeal;
using support::TemporaryFolder;

// Counts newlines, so a last line without one is not counted and an empty text gives 0. A count of
// 1 therefore also asks that the message's line is ended.
int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(DumpFolder, UnusableFoldersAreRefusedBeforeTheShowStarts) {
    TemporaryFolder sandbox;
    const fs::path file = sandbox.path() / "a-file";
    std::ofstream(file) << "precious";
    const fs::path dangling = sandbox.path() / "dangling";
    // The target is never made by the test, so the check for "nowhere" at the end shows whether a
    // run created something through the link.
    fs::create_symlink(sandbox.path() / "nowhere", dangling);
    const fs::path readOnly = sandbox.path() / "read-only";
    fs::create_directory(readOnly);
    // Reading and searching stay allowed so that is_empty can still list the folder after the
    // runs.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);

    // The kernel's own folders are refused to root as well: sysfs lets nobody write a file
    // into /sys, as a folder without write permission refuses everyone else.
    std::vector<fs::path> refused = {file,
                                     file / "inside",
                                     dangling,
                                     "/sys",
                                     "/sys/bigdeal-dumps",
                                     "/proc/bigdeal-dumps",
                                     "/proc/self/bigdeal-dumps"};
    // Root is not held back by the missing write permission, so these two folders would be
    // accepted from it.
    if (::geteuid() != 0) {
        refused.push_back(readOnly);
        refused.push_back(readOnly / "inside");
    }
    for (const fs::path& folder : refused) {
        SCOPED_TRACE(folder);
        const auto result = runBigdeal({"--headless", "--dump", folder.string()}, "aHans\n");
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(countLines(result.standardError), 1) << result.standardError;
        // A search with rfind from position 0 can match only at the very start, which makes this a
        // test of the prefix.
        EXPECT_EQ(result.standardError.rfind("bigdeal: ", 0), 0u) << result.standardError;
        EXPECT_NE(result.standardError.find(folder.string()), std::string::npos)
            << "names the folder: " << result.standardError;
    }
    EXPECT_EQ(readFile(file), "precious");
    EXPECT_FALSE(fs::exists(sandbox.path() / "nowhere"));
    EXPECT_TRUE(fs::is_empty(readOnly));
}

TEST(DumpFolder, MissingFoldersAreMadeAndFoldersBehindLinksAreUsed) {
    TemporaryFolder sandbox;
    // None of the three levels exists yet, so the run has to make the parents too.
    const fs::path nested = sandbox.path() / "one" / "two" / "three";
    const fs::path real = sandbox.path() / "real";
    fs::create_directory(real);
    const fs::path link = sandbox.path() / "link";
    fs::create_directory_symlink(real, link);
    for (const fs::path& folder : {nested, link}) {
        SCOPED_TRACE(folder);
        const auto result = runBigdeal({"--headless", "--dump", folder.string()}, "a");
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        EXPECT_TRUE(fs::exists(folder / "0001.png"));
        EXPECT_TRUE(fs::exists(folder / "0001.txt"));
    }
    // Looked up by the real folder's own path: the dumps went through the link and did not replace
    // it with a new folder.
    EXPECT_TRUE(fs::exists(real / "0003.txt"));
}

TEST(DumpFolder, OnlyItsOwnNumberedFilesAreWrittenAndEachPictureIsComplete) {
    TemporaryFolder sandbox;
    const fs::path folder = sandbox.path() / "dumps";
    const fs::path outside = sandbox.path() / "outside.txt";
    fs::create_directory(folder);
    std::ofstream(folder / "notes.md") << "mine";
    // Neither this name nor the hidden one below may count as a dump, since a folder that holds
    // dumps is refused and this run has to succeed.
    std::ofstream(folder / "0001.png.bak") << "backup";
    std::ofstream(folder / ".0001.png.4242.tmp") << "a leftover of a run that was killed";
    std::ofstream(outside) << "outside";

    const auto result = runBigdeal({"--headless", "--dump", folder.string()}, "aHans\n1\n");
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(readFile(folder / "notes.md"), "mine");
    EXPECT_EQ(readFile(folder / "0001.png.bak"), "backup");
    EXPECT_EQ(readFile(outside), "outside");
    // Taken away by the test itself, so that a hidden file met in the loop below can only come
    // from this run.
    fs::remove(folder / ".0001.png.4242.tmp");

    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
        // The extension of "0001.png.bak" is ".bak", so the backup is not taken for a picture.
        if (entry.path().extension() == ".png") {
            ++pictures;
            const std::string png = readFile(entry.path());
            // A complete PNG ends with its IEND chunk.
            ASSERT_GE(png.size(), 12u);
            // The last chunk has no data and takes 12 bytes: 4 of length, 4 of type and 4 of
            // checksum. In a file of 100 bytes the type is therefore at 92 to 95. A picture cut
            // off while being written would have other bytes there.
            EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << name;
        }
    }
    // Keeps the loop from passing because it found no pictures at all.
    EXPECT_GE(pictures, 4);
}

/// Every name in the folder with its contents (or the target of a link).
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
    // Sorted by name, so two snapshots compare equal whatever order the directory is listed in.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Links are recorded by their target because reading one would follow it: a link replaced
        // by a copy of its target's contents would then go unnoticed.
        contents[entry.path().filename().string()] =
            entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
                               : readFile(entry.path());
    }
    return contents;
}

TEST(DumpFolder, AFolderHoldingDumpsIsRefusedAndLeftAsItWas) {
    TemporaryFolder sandbox;
    const fs::path outside = sandbox.path() / "outside.txt";
    std::ofstream(outside) << "outside";
    struct Case {
        const char* name;
        bool isLink;
    };
    // Covers a picture, a text without its picture, a number of more than four digits and a link.
    // One such name is enough for a refusal.
    for (const Case& dump : {Case{"0001.png", false}, Case{"0042.txt", false},
                             Case{"12345.png", false}, Case{"0002.txt", true}}) {
        SCOPED_TRACE(dump.name);
        const fs::path folder = sandbox.path() / (std::string("with-") + dump.name);
        fs::create_directory(folder);
        std::ofstream(folder / "notes.md") << "mine";
        if (dump.isLink) {
            fs::create_symlink(outside, folder / dump.name);
        } else {
            std::ofstream(folder / dump.name) << "an earlier run's screen";
        }
        // Taken after the folder is filled and before the run, so the comparison also catches
        // files that were added or removed.
        const auto before = contentsOf(folder);

        const auto result = runBigdeal({"--headless", "--dump", folder.string()}, "aHans\n");
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(countLines(result.standardError), 1) << result.standardError;
        EXPECT_NE(result.standardError.find(dump.name), std::string::npos) << result.standardError;
        EXPECT_EQ(contentsOf(folder), before);
    }
    EXPECT_EQ(readFile(outside), "outside");
}

// The first run is held at its prompt by a pipe that stays open while the second tries the same
// folder; then the first gets its keys and must finish as if it had been alone.
TEST(DumpFolder, TwoRunsAtOnceNeverShareAFolder) {
    TemporaryFolder sandbox;
    const fs::path folder = sandbox.path() / "dumps";
    int keys[2];
    // Close-on-exec keeps the writing end out of the started programs. If a child held a copy,
    // closing it here would not end the input of the first run.
    ASSERT_EQ(::pipe2(keys, O_CLOEXEC), 0);
    const int errors =
        ::open((sandbox.path() / "errors").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const int output = ::open("/dev/null", O_WRONLY);
    support::SpawnedProgram first(
        {"--headless", "--time", "12:00:00.00", "--dump", folder.string()},
        support::environmentWithout({}), {keys[0], output, errors});
    ::close(keys[0]);
    ::close(output);
    ::close(errors);
    // The three descriptors closed above belong to the child by now; the test keeps just the
    // writing end of the pipe.
    ASSERT_TRUE(first.started());
    // The first run waits at the heading for its keys, with its first screen dumped.
    ASSERT_NE(support::waitForFile(folder / "0001.txt", support::settleLimit()), "");

    const auto second = runBigdeal({"--headless", "--dump", folder.string()}, "aHans\n");
    EXPECT_EQ(second.exitStatus, 2);
    EXPECT_NE(second.standardError.find("another bigdeal run"), std::string::npos)
        << second.standardError;

    // The six bytes are "a", the four letters of the name and the newline. Closing the pipe after
    // them gives the first run its end of input.
    ASSERT_EQ(::write(keys[1], "aHans\n", 6), 6);
    ::close(keys[1]);
    EXPECT_EQ(first.exitWithin(support::runLimit()), 0);
    // The folder holds the first run's screens alone, numbered without a gap, the last one its
    // end.
    const std::vector<support::Dump> dumps = support::readDumps(folder);
    // Stops the test here, as back() further down must not be called on an empty list.
    ASSERT_FALSE(dumps.empty());
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        char name[32];
        // Numbers start at 1 and are padded to four digits: index 0 gives "0001.txt", index 11
        // gives "0012.txt".
        std::snprintf(name, sizeof name, "%04zu.txt", i + 1);
        EXPECT_EQ(dumps[i].text.filename(), name);
    }
    // Each dump is a text and a picture, so three dumps mean six entries. One more would be a
    // leftover or a file of the second run.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}),
              static_cast<long>(2 * dumps.size()));
    EXPECT_TRUE(dumps.back().atEnd()) << dumps.back().header;
}

TEST(DumpFolder, AFolderRemovedOrMovedDuringTheRunEndsItAndOneMadeAgainThereIsLeftAlone) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(const fs::path& folder);
    };
    const Case cases[] = {
        {"removed", [](const fs::path& folder) { fs::remove_all(folder); }},
        {"moved", [](const fs::path& folder) { fs::rename(folder, folder.string() + "-moved"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder sandbox;
        const fs::path folder = sandbox.path() / "dumps";
        support::WaitingRun run({"--headless", "--time", "12:00:00.00", "--dump", folder.string()});
        ASSERT_TRUE(run.started());
        // The change has to come once the run has taken the folder and is waiting for keys; any
        // earlier, the run would just make or use the new one.
        ASSERT_NE(support::waitForFile(folder / "0001.txt", support::settleLimit()), "");
        // After this the path names nothing, and the folder made next has the same name but is a
        // different one. A run that went by the path alone would dump into it.
        c.change(folder);
        // Another run's folder, or the person's own, under the same name.
        fs::create_directory(folder);
        std::ofstream(folder / "notes.md") << "mine";

        EXPECT_EQ(run.finish("aHans\n"), 2);
        const std::string errors = run.errors();
        EXPECT_EQ(countLines(errors), 1) << errors;
        EXPECT_NE(errors.find(folder.string()), std::string::npos) << errors;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // The note alone may be there: the run must neither go on dumping into the new folder nor
        // leave a temporary file in it.
        EXPECT_EQ(names, std::vector<std::string>{"notes.md"});
        EXPECT_EQ(readFile(folder / "notes.md"), "mine");
    }
}

/// A file system as the program finds it, and the library preloaded to make it so.
struct FileSystem {
    const char* name;
    // Path of the library, or nullptr to run on the file system as it is.
    const char* preloaded;
};

/// Files made unnamed (ext4, tmpfs, btrfs), else through a temporary named by an exclusive
/// rename (vfat) or by a link (NFS).
const FileSystem kFileSystems[] = {
    {"unnamed files", nullptr},
    {"no unnamed files", BIGDEAL_NO_UNNAMED_FILES},
    {"no unnamed files and no exclusive rename", BIGDEAL_NETWORK_FILE_SYSTEM},
};

/// The environment of a run on the file system.
std::vector<std::string> environmentFor(const FileSystem& fileSystem) {
    // The dynamic linker loads an LD_PRELOAD library ahead of the others, so its functions stand
    // in for those of the C library. That lets one machine behave like several file systems.
    return fileSystem.preloaded == nullptr
               ? std::vector<std::string>{}
               : support::environmentWith({std::string("LD_PRELOAD=") + fileSystem.preloaded});
}

// Each kind of obstacle is tried on each file system, twelve runs in all, because the ways of
// putting a file in place differ and none of them may replace what already has the name.
TEST(DumpFolder, WhatIsMadeAtTheNextDumpsNameDuringTheRunIsKeptAndEndsIt) {
    struct Planted {
        const char* kind;
        // Makes the obstacle at the given name; the kinds that are links use the second path for
        // their target.
        void (*make)(const fs::path& name, const fs::path& outside);
        const char* says;
    };
    const Planted planted[] = {
        {"file", [](const fs::path& name, const fs::path&) { std::ofstream(name) << "mine"; },
         "a file stands there"},
        {"link",
         [](const fs::path& name, const fs::path& outside) { fs::create_symlink(outside, name); },
         "a link stands there"},
        {"dangling link",
         [](const fs::path& name, const fs::path& outside) {
             // The target does not exist, so a write that followed the link would create it. The
             // check for ".missing" after the run looks for that.
             fs::create_symlink(outside.string() + ".missing", name);
         },
         "a link to a missing file stands there"},
        {"folder", [](const fs::path& name, const fs::path&) { fs::create_directory(name); },
         "a folder stands there"},
    };
    for (const FileSystem& fileSystem : kFileSystems) {
        for (const Planted& plant : planted) {
            SCOPED_TRACE(std::string(plant.kind) + ", " + fileSystem.name);
            TemporaryFolder sandbox;
            const fs::path folder = sandbox.path() / "dumps";
            const fs::path outside = sandbox.path() / "outside";
            std::ofstream(outside) << "outside";
            support::WaitingRun run(
                {"--headless", "--time", "12:00:00.00", "--dump", folder.string()},
                environmentFor(fileSystem));
            ASSERT_TRUE(run.started());
            ASSERT_NE(support::waitForFile(folder / "0001.txt", support::settleLimit()), "");
            // The run has dumped its first screen and waits, so this is a name it will want once
            // keys arrive.
            const fs::path next = folder / "0002.png";
            plant.make(next, outside);
            // Asks about the name itself without following a link; with status() a link would pass
            // for the file behind it.
            const auto before = fs::symlink_status(next).type();

            EXPECT_EQ(run.finish("aHans\n"), 2);
            const std::string errors = run.errors();
            EXPECT_EQ(countLines(errors), 1) << errors;
            EXPECT_NE(errors.find(next.string()), std::string::npos) << errors;
            EXPECT_NE(errors.find(plant.says), std::string::npos) << errors;
            EXPECT_EQ(fs::symlink_status(next).type(), before);
            // Contents are compared for the planted plain file alone. For the links and the folder
            // the unchanged type is checked, and the outside file is read separately.
            if (fs::is_regular_file(fs::symlink_status(next))) {
                EXPECT_TRUE(readFile(next) == "mine") << "the file was replaced";
            }
            EXPECT_EQ(readFile(outside), "outside");
            EXPECT_FALSE(fs::exists(outside.string() + ".missing"));
            // The picture's name is the one taken, but the text of that screen must not appear
            // either: no half of a dump is left.
            EXPECT_FALSE(fs::exists(folder / "0002.txt"));
            for (const auto& entry : fs::directory_iterator(folder)) {
                // Temporary names start with a dot, as the numbered dumps do not.
                EXPECT_NE(entry.path().filename().string().front(), '.')
                    << "temporary file left: " << entry.path();
            }
        }
    }
}

TEST(DumpFolder, AFileSizeLimitIsReportedAndLeavesNoTemporaryFile) {
    TemporaryFolder sandbox;
    const fs::path folder = sandbox.path() / "dumps";
    rlimit original{};
    // The limit is set on the test's own process, and the program inherits it when it is started.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // Enough for the first screens, too little for the qualification round's boxes.
    limited.rlim_cur = 1500;
    // Just the soft limit is lowered. The hard one stays, so the original can be set back
    // afterwards without special rights, and that happens before the checks so that the test's own
    // writes are free again.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto result =
        runBigdeal({"--headless", "--time", "12:00:00.00", "--dump", folder.string()},
                   readFile(BIGDEAL_TEST_DIR "/golden/games/envelope-lost/keys"));
    ::setrlimit(RLIMIT_FSIZE, &original);

    // Writing past the limit raises SIGXFSZ, which ends a process by default. An exit status of 2
    // shows that the program got the error from the write instead, and the signal is printed in
    // case it did not.
    EXPECT_EQ(result.exitStatus, 2) << "signal " << result.signal;
    EXPECT_EQ(countLines(result.standardError), 1) << result.standardError;
    // This is the system's text for EFBIG, so the reason reaches the user and not just the fact
    // that a dump failed.
    EXPECT_NE(result.standardError.find("File too large"), std::string::npos)
        << result.standardError;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_NE(entry.path().filename().string().front(), '.')
            << "temporary file left: " << entry.path();
    }
}

}  // namespace
}  // namespace bigdeal
