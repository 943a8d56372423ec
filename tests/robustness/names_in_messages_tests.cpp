// Every name that the person gave shows in a message in double quotes, so that an empty or an
// odd one is seen, with its control characters escaped, so that the message stays one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;

TEST(NamesInMessages, ShowQuotedAndEscapedOnOneLine) {
    support::TemporaryFolder sandbox;
    const std::string at = sandbox.path().string();
    support::writeFile(sandbox.path() / "line\nbreak", "not a folder");
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    const Case cases[] = {
        {{"--dump", ""}, R"(bigdeal: cannot use "" as the dump folder: )"},
        {{"--record", ""}, R"(bigdeal: cannot record into "": it names no file)"},
        {{"--replay", ""}, R"(bigdeal: cannot replay "": No such file or directory)"},
        {{"--dump", at + "/line\nbreak"},
         "bigdeal: cannot use \"" + at + R"(/line\nbreak" as the dump folder: )"},
        {{"--record", at + "/\x1b[2J/game.replay"},
         "bigdeal: cannot record into \"" + at +
             R"(/\x1b[2J/game.replay": No such file or directory)"},
        {{"--replay", at + "/tab\there"},
         "bigdeal: cannot replay \"" + at + R"(/tab\there": No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> arguments = {"--headless"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = support::runBigdeal(arguments, "aHans\n");
        EXPECT_EQ(result.exitStatus, 2);
        const std::vector<std::string> shown = support::lines(result.standardError);
        ASSERT_EQ(shown.size(), 1u) << result.standardError;
        EXPECT_TRUE(shown.front().starts_with(c.says)) << shown.front();
    }
}

}  // namespace
}  // namespace bigdeal
