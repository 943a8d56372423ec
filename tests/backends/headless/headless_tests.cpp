// The headless host as scripts use it: the command line, the key script and the dumps. What
// the dump folder may be is the robustness tests' affair.
#include <gtest/gtest.h>

#include "support/PngFiles.h"
#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

using support::characterCount;
using support::lines;
using support::readFile;
using support::runBigdeal;
using support::TemporaryFolder;

// The script is the single key "a". It answers the first wait and leaves nothing for the name
// prompt, so the run ends there with three dumps: the key wait, the line wait and the end.
TEST(HeadlessDumps, EveryWaitAndTheEndWriteAPictureAndATextGrid) {
    TemporaryFolder folder;
    // Neither "new" nor "dumps" exists yet, and the test does not create them, so the run itself
    // has to make both levels.
    const auto dumps = folder.path() / "new" / "dumps";
    const auto result =
        runBigdeal({"--headless", "--time", "12:34:56.78", "--dump", dumps.string()}, "a");
    // Stops here on failure, since the dumps read below would be missing or incomplete.
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;

    struct Expected {
        const char* header;
        int columns;
        int width;
        int height;
    };
    // The round heading waits for "a", the name prompt waits for a line, input ends.
    const Expected expected[] = {{"mode=1 wait=key:a cursor=24,1", 40, 320, 200},
                                 {"mode=9 wait=line cursor=1,11", 80, 640, 350},
                                 {"mode=9 wait=end cursor=1,11", 80, 640, 350}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        char name[32];
        // Dumps are numbered from 1 with four digits, so i = 0 gives "0001".
        std::snprintf(name, sizeof name, "%04zu", i + 1);
        SCOPED_TRACE(name);
        const auto text = lines(readFile(dumps / (std::string(name) + ".txt")));
        // One header line and 25 screen rows; asserted because text[0] is read next.
        ASSERT_EQ(text.size(), 26u);
        EXPECT_EQ(text[0], expected[i].header);
        // Starts at 1 to skip the header. A row keeps its trailing blanks, so each one is as wide
        // as the screen.
        for (std::size_t row = 1; row < text.size(); ++row) {
            EXPECT_EQ(characterCount(text[row]), static_cast<std::size_t>(expected[i].columns));
        }
        const auto picture = support::readIndexedPng(dumps / (std::string(name) + ".png"));
        EXPECT_EQ(picture.error, "");
        EXPECT_EQ(picture.width, expected[i].width);
        EXPECT_EQ(picture.height, expected[i].height);
    }
    const auto first = lines(readFile(dumps / "0001.txt"));
    // With the header at index 0, index 9 is screen row 9. The 7 characters of "Runde 1" between
    // 15 and 18 blanks fill the 40 columns.
    EXPECT_EQ(first[9], std::string(15, ' ') + "Runde 1" + std::string(18, ' '));
    // The prompt fills columns 1 to 10, which is why the header expected for this dump puts the
    // cursor at 1,11.
    EXPECT_EQ(lines(readFile(dumps / "0002.txt"))[1].substr(0, 10), "Ihr Name? ");
    // The end writes one dump only, even though the screen is the one the name prompt already
    // showed.
    EXPECT_FALSE(std::filesystem::exists(dumps / "0004.txt"));
}

TEST(CommandLine, HelpVersionAndBadOptions) {
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        const char* output;  // on standard output for 0, on standard error otherwise
    };
    // Status 2 marks a command line that is refused. The three options that exclude each other are
    // tried in all three pairs, as a check of one pair would not cover the others.
    const Case cases[] = {
        {{"--help"}, 0, "usage: bigdeal"},
        {{"--version"}, 0, "bigdeal "},
        {{"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {{"--headless", "--time", "25:00:00.00"}, 2, "--time wants a time of day"},
        {{"--headless", "--time"}, 2, "--time needs a value"},
        {{"--headless", "--window"}, 2, "choose only one"},
        {{"--dump", "dumps"}, 2, "--dump works with --headless only"},
        {{"--terminal", "--dump", "dumps"}, 2, "--dump works with --headless only"},
        {{"--headless", "--record", "a.replay", "--replay", "a.replay"},
         2,
         "choose only one of --record, --replay and --continue"},
        {{"--headless", "--continue", "a.replay", "--record", "a.replay"},
         2,
         "choose only one of --record, --replay and --continue"},
        {{"--headless", "--replay", "a.replay", "--continue", "a.replay"},
         2,
         "choose only one of --record, --replay and --continue"},
        {{"--headless", "--replay", "a.replay", "--time", "12:00:00.00"},
         2,
         "--replay plays at the time of day it was recorded at"},
        {{"--headless", "--continue", "a.replay", "--time", "12:00:00.00"},
         2,
         "--continue plays at the time of day it was recorded at"},
        {{"--headless", "--continue"}, 2, "--continue needs a value"},
        {{"--headless", "--record"}, 2, "--record needs a value"},
        {{"--headless", "--text"}, 2, "--text works with --terminal only"},
        {{"--terminal", "--speak"}, 2, "--speak works with --window only"},
        {{"--window", "--text"}, 2, "--text works with --terminal only"},
    };
    for (const Case& c : cases) {
        const auto result = runBigdeal(c.arguments, "");
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.arguments[0];
        const std::string& shown = c.exitStatus == 0 ? result.standardOutput : result.standardError;
        // Only a part of the output is looked for, so the text around it may change without
        // breaking the test.
        EXPECT_NE(shown.find(c.output), std::string::npos) << shown;
    }
}

TEST(CommandLine, ABadValueShowsOnOneLineEscapedAndCutShort) {
    // Far longer than the 40 characters a message may quote, so an uncut value would show up in
    // the size check below.
    const std::string longTime(100'000, '1');
    const std::string longOption = "--" + std::string(100'000, 'x');
    struct Case {
        std::vector<std::string> arguments;
        std::string says;  // the first line of standard error
    };
    const std::string timeWants = "bigdeal: --time wants a time of day as HH:MM:SS.cc, not ";
    // The arguments hold real control characters, while the raw strings expect them written out,
    // as a backslash and an "n" for the line break. The cut counts the dashes too: the long option
    // shows as "--" and 38 times "x", then the closing quote and three dots.
    const Case cases[] = {
        {{"--time", ""}, timeWants + "\"\""},
        {{"--time", "12:00\n00.00"}, timeWants + R"("12:00\n00.00")"},
        {{"--time", "\x1b[2J"}, timeWants + R"("\x1b[2J")"},
        {{"--time", longTime}, timeWants + '"' + longTime.substr(0, 40) + "\"..."},
        {{"--frob\nnicate"}, R"(bigdeal: unknown option "--frob\nnicate")"},
        {{longOption}, "bigdeal: unknown option \"" + longOption.substr(0, 40) + "\"..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const auto result = runBigdeal(c.arguments, "");
        EXPECT_EQ(result.exitStatus, 2);
        const std::vector<std::string> shown = lines(result.standardError);
        ASSERT_FALSE(shown.empty());
        // Compared whole, so a line break that got through unescaped would end the first line
        // early and fail here.
        EXPECT_EQ(shown.front(), c.says);
        // at() throws when there is no second line, which fails the test instead of reading past
        // the end. rfind from position 0 tests for a prefix.
        EXPECT_EQ(shown.at(1).rfind("usage: bigdeal", 0), 0u) << result.standardError;
        // Bounds everything written, usage included, so the long value cannot be repeated in full
        // further down.
        EXPECT_LT(result.standardError.size(), 2'000u);
    }
}

TEST(CommandLine, TheSameTimeAndKeysPlayTheSameGame) {
    TemporaryFolder first;
    TemporaryFolder second;
    // "a" answers the key wait and "Hans" the name prompt; the other two lines answer what is
    // asked after them.
    const std::string script = "aHans\n2\n3\n";
    for (const auto* folder : {&first, &second}) {
        ASSERT_EQ(
            runBigdeal({"--headless", "--time", "08:15:00.00", "--dump", folder->path().string()},
                       script)
                .exitStatus,
            0);
    }
    // Without this check, a run that wrote no dumps would leave the loop below nothing to compare,
    // and the test would pass.
    ASSERT_TRUE(std::filesystem::exists(first.path() / "0004.txt"));
    // Goes through pictures and text grids alike and compares their full contents, so a single
    // differing pixel or header field fails under the name of its file.
    for (const auto& entry : std::filesystem::directory_iterator(first.path())) {
        EXPECT_EQ(readFile(entry.path()), readFile(second.path() / entry.path().filename()))
            << entry.path().filename();
    }
}

}  // namespace
}  // namespace bigdeal
