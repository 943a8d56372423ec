// Files written whole through a temporary name: leftovers of earlier runs never block a write,
// and a link at the name is replaced, never written through. New files, made unnamed, get the
// umask's mode too, and never take the place of a file or a link made at their name meanwhile.
#include "files/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using support::readFile;
using support::TemporaryFolder;

// Writes small files in a temporary folder through two functions that differ in what they do with
// a name already taken: writeFileAtomically replaces what is there, writeNewFileAtomically refuses
// and reports the name. Both must leave no temporary behind and give a new file the mode the umask
// allows. The checks therefore look at the folder's listing and at links as well as at the
// contents.
TEST(AtomicFile, LeftoversOfAnEarlierRunWithTheSameProcessIdDoNotBlockIt) {
    TemporaryFolder folder;
    const fs::path target = folder.path() / "0001.png";
    // What a run with this process id, killed in the middle of its writes, would have left.
    for (int number = 0; number < 100; ++number) {
        // The unnamed stream is destroyed at the end of the statement, so each file is written and
        // closed before the next.
        std::ofstream(folder.path() / (".bigdeal-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(number) + ".tmp"))
            << "x";
    }
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, "picture", error)) << error;
    EXPECT_EQ(readFile(target), "picture");
}

TEST(AtomicFile, NamesUpToTheFileSystemsLimitAreWritten) {
    TemporaryFolder folder;
    // 255 bytes is the usual limit for one name, so a temporary name made by adding to the
    // target's own would be too long.
    const fs::path target = folder.path() / std::string(255, 'n');
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, "screen", error)) << error;
    EXPECT_EQ(readFile(target), "screen");
}

TEST(AtomicFile, ANewFileGetsTheModeThatTheUmaskLeaves) {
    TemporaryFolder folder;
    const fs::path target = folder.path() / "0003.txt";
    // 0666 without the bits of 027 is 0640: read and write for the owner, read for the group. A
    // temporary left at 0600 would lack the group's bit.
    const mode_t previous = ::umask(027);
    std::string error;
    // The result is kept and asserted only after the umask is restored: the mask belongs to the
    // whole process, and a failing ASSERT leaves the test at once.
    const bool written = writeFileAtomically(target, "screen", error);
    ::umask(previous);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicFile, ALinkAtTheNameIsReplacedAndItsTargetLeftAlone) {
    TemporaryFolder folder;
    const fs::path outside = folder.path() / "outside";
    std::ofstream(outside) << "outside";
    const fs::path target = folder.path() / "0002.txt";
    fs::create_symlink(outside, target);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, "screen", error)) << error;
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(readFile(target), "screen");
    EXPECT_EQ(readFile(outside), "outside");
    // The iterator skips the entries for the folder itself and its parent, so a name with a
    // leading dot can only be a leftover temporary.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

/// Names in the folder, hidden temporaries included.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NewAtomicFile, IsWrittenWithTheModeThatTheUmaskLeaves) {
    TemporaryFolder folder;
    const mode_t previous = ::umask(027);
    std::string error;
    // The opened folder is a temporary that lives until the end of this full expression, and so
    // throughout the write.
    const bool written =
        writeNewFileAtomically(*OpenFolder::open(folder.path()), "0001.png", "picture", error);
    ::umask(previous);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(readFile(folder.path() / "0001.png"), "picture");
    EXPECT_EQ(fs::status(folder.path() / "0001.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"0001.png"});
}

TEST(NewAtomicFile, AFileOrALinkAtTheNameIsLeftAsItWas) {
    TemporaryFolder folder;
    const fs::path outside = folder.path() / "outside";
    std::ofstream(outside) << "outside";
    std::ofstream(folder.path() / "0001.txt") << "earlier";
    fs::create_symlink(outside, folder.path() / "0002.txt");
    // Taken after the three entries exist, so that the comparison at the end shows anything a
    // refused write added or removed.
    const std::vector<std::string> before = namesIn(folder.path());
    for (const char* name : {"0001.txt", "0002.txt"}) {
        std::string error;
        EXPECT_FALSE(
            writeNewFileAtomically(*OpenFolder::open(folder.path()), name, "screen", error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_EQ(readFile(folder.path() / "0001.txt"), "earlier");
    // Reads the link itself, which shows that it was neither replaced nor redirected; the next
    // check shows that nothing was written through it.
    EXPECT_EQ(fs::read_symlink(folder.path() / "0002.txt"), outside);
    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_EQ(namesIn(folder.path()), before);
}

}  // namespace
}  // namespace bigdeal
