// Screenshots take the next free number and never write over a file.
#include <gtest/gtest.h>

#include <fstream>

#include "backends/window/Screenshot.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal::window {
namespace {

using bigdeal::support::readFile;
using bigdeal::support::TemporaryFolder;

RgbPicture smallPicture() {
    // 36 bytes, three for each of the 12 pixels, all 200: an even grey.
    return RgbPicture{4, 3, std::vector<std::uint8_t>(4 * 3 * 3, 200)};
}

TEST(Screenshots, TakeTheNextFreeNumberAndLeaveOtherFilesAlone) {
    TemporaryFolder folder;
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // first save looks for a number.
    std::ofstream(folder.path() / "bigdeal-0001.png") << "not mine";
    std::string error;
    auto first = saveScreenshot(smallPicture(), folder.path(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->filename(), "bigdeal-0002.png");
    // The same picture again: the number moves on because 0002 now exists, not because the content
    // differs.
    auto second = saveScreenshot(smallPicture(), folder.path(), error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->filename(), "bigdeal-0003.png");
    EXPECT_EQ(readFile(folder.path() / "bigdeal-0001.png"), "not mine");
    // A PNG file starts with the byte 0x89 and then these three letters, so the check skips one
    // byte.
    EXPECT_EQ(readFile(*second).substr(1, 3), "PNG");
}

TEST(Screenshots, AFolderThatCannotBeWrittenGivesAMessage) {
    TemporaryFolder folder;
    // A plain file in the folder's place makes saving fail even for root, whom permission bits
    // would not stop.
    std::filesystem::path notAFolder = folder.path() / "plain-file";
    std::ofstream(notAFolder) << "x";
    std::string error;
    EXPECT_FALSE(saveScreenshot(smallPicture(), notAFolder, error));
    EXPECT_NE(error.find("screenshot"), std::string::npos) << error;
    EXPECT_EQ(readFile(notAFolder), "x");
}

}  // namespace
}  // namespace bigdeal::window
