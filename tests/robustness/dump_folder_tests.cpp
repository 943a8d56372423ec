// The dump folder: made when missing, refused with one line and exit 2 when unusable, and no
// file outside it or of someone else's in it touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/RunProgram.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runBigdeal;
using testing::TemporaryFolder;

int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(DumpFolder, UnusableFoldersAreRefusedBeforeTheShowStarts) {
    TemporaryFolder sandbox;
    const fs::path file = sandbox.path() / "a-file";
    std::ofstream(file) << "precious";
    const fs::path dangling = sandbox.path() / "dangling";
    fs::create_symlink(sandbox.path() / "nowhere", dangling);
    const fs::path readOnly = sandbox.path() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);

    std::vector<fs::path> refused = {file, file / "inside", dangling,
                                     // Refused even for root: the kernel's own folders.
                                     "/proc/bigdeal-dumps", "/proc/self/bigdeal-dumps"};
    if (::geteuid() != 0) {
        refused.push_back(readOnly);
        refused.push_back(readOnly / "inside");
    }
    for (const fs::path& folder : refused) {
        SCOPED_TRACE(folder);
        const auto result = runBigdeal({"--headless", "--dump", folder.string()}, "aHans\n",
                                       std::chrono::seconds(5));
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(countLines(result.standardError), 1) << result.standardError;
        EXPECT_EQ(result.standardError.rfind("bigdeal: ", 0), 0u) << result.standardError;
    }
    EXPECT_EQ(readFile(file), "precious");
    EXPECT_FALSE(fs::exists(sandbox.path() / "nowhere"));
    EXPECT_TRUE(fs::is_empty(readOnly));
}

TEST(DumpFolder, MissingFoldersAreMadeAndFoldersBehindLinksAreUsed) {
    TemporaryFolder sandbox;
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
    EXPECT_TRUE(fs::exists(real / "0003.txt"));
}

TEST(DumpFolder, OnlyItsOwnNumberedFilesAreWrittenAndEachPictureIsComplete) {
    TemporaryFolder sandbox;
    const fs::path folder = sandbox.path() / "dumps";
    const fs::path outside = sandbox.path() / "outside.txt";
    fs::create_directory(folder);
    std::ofstream(folder / "notes.md") << "mine";
    std::ofstream(folder / "0001.png.bak") << "backup";
    std::ofstream(outside) << "outside";
    // A link where a dump goes is replaced, not written through.
    fs::create_symlink(outside, folder / "0002.txt");

    const auto result = runBigdeal({"--headless", "--dump", folder.string()}, "aHans\n1\n");
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(readFile(folder / "notes.md"), "mine");
    EXPECT_EQ(readFile(folder / "0001.png.bak"), "backup");
    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_FALSE(fs::is_symlink(folder / "0002.txt"));

    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
        if (entry.path().extension() == ".png") {
            ++pictures;
            const std::string png = readFile(entry.path());
            // A complete PNG ends with its IEND chunk.
            ASSERT_GE(png.size(), 12u);
            EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << name;
        }
    }
    EXPECT_GE(pictures, 4);
}

}  // namespace
}  // namespace bigdeal
