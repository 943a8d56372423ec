// The dump writer's names: four digits while a game is short, one digit more for every earlier
// dump once a game needs it, so that the names sort in the order the screens came.
#include "backends/headless/DumpWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;

/// The names in the folder, sorted as `ls` sorts them.
std::vector<std::string> sortedNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

TEST(DumpWriter, NamesSortInTheOrderOfTheScreensPastTenThousand) {
    support::TemporaryFolder sandbox;
    const fs::path folder = sandbox.path() / "dumps";
    std::string error;
    std::optional<DumpWriter> writer = DumpWriter::open(folder, error);
    ASSERT_TRUE(writer) << error;
    // The smallest screen, its cursor column the dump's number.
    const std::array<std::uint8_t, 1> pixels{};
    Frame frame;
    frame.widthPixels = 1;
    frame.heightPixels = 1;
    frame.columns = 1;
    frame.pixels = pixels;
    struct Case {
        int dumps;              ///< written in all by then
        std::size_t nameWidth;  ///< the digits of every name
    };
    int written = 0;
    for (const Case c : {Case{9999, 4}, Case{10001, 5}}) {
        SCOPED_TRACE(c.dumps);
        for (; written < c.dumps; ++written) {
            frame.cursorColumn = written + 1;
            writer->write(frame);
        }
        const std::vector<std::string> names = sortedNames(folder);
        ASSERT_EQ(names.size(), 2 * static_cast<std::size_t>(c.dumps));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string number = std::to_string(i / 2 + 1);
            const std::string expected = std::string(c.nameWidth - number.size(), '0') + number +
                                         (i % 2 == 0 ? ".png" : ".txt");
            ASSERT_EQ(names[i], expected);
        }
        // Each screen kept its number.
        const std::string last = std::to_string(c.dumps);
        EXPECT_NE(support::readFile(folder / (last + ".txt")).find(" cursor=1," + last + "\n"),
                  std::string::npos);
        EXPECT_NE(support::readFile(folder / names[1]).find(" cursor=1,1\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace bigdeal
