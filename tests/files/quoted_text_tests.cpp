// Names and values in messages: quoted, every control character and stray byte escaped, so
// that an empty, odd or hostile one shows as it is on one line; a long value cut short.
#include "files/QuotedText.h"

#include <gtest/gtest.h>

#include <string>

namespace bigdeal {
namespace {

TEST(QuotedText, ShowsEveryNameOnOneLineAndTheTerminalActsOnNone) {
    struct Case {
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"game.replay", R"("game.replay")"},
        {"/tmp/a b/dumps", R"("/tmp/a b/dumps")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"line\nnext\r\tend", R"("line\nnext\r\tend")"},
        {"\x1b]0;owned\x07", R"("\x1b]0;owned\x07")"},
        {std::string("nul\0byte", 8), R"("nul\x00byte")"},
        {"del\x7f", R"("del\x7f")"},
        {"Gl\xc3\xbc"
         "ck \xe2\x82\xac \xf0\x9f\x8e\xb2",
         "\"Gl\xc3\xbc"
         "ck \xe2\x82\xac \xf0\x9f\x8e\xb2\""},
        // C1 controls (CSI as U+009B) and what is no UTF-8: a lone byte, a cut sequence, an
        // overlong form, a surrogate.
        {"\xc2\x9b"
         "2J",
         R"("\xc2\x9b2J")"},
        {"\x9b"
         "2J",
         R"("\x9b2J")"},
        {"cut\xe2\x82", R"("cut\xe2\x82")"},
        {"\xc0\xaf", R"("\xc0\xaf")"},
        {"\xed\xa0\x80", R"("\xed\xa0\x80")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(inQuotes(c.text), c.shown);
    }
}

TEST(QuotedText, AValueOfAnyLengthShowsItsStartAlone) {
    EXPECT_EQ(startInQuotes("12:00"), R"("12:00")");
    const std::string exact(kShownCharacters, 'x');
    EXPECT_EQ(startInQuotes(exact), '"' + exact + '"');
    EXPECT_EQ(startInQuotes(std::string(100'000, 'x')), '"' + exact + "\"...");
    // Characters are counted, not bytes, and never cut in two.
    std::string text;
    for (std::size_t i = 0; i <= kShownCharacters; ++i) {
        text += "\xc3\xbc";
    }
    EXPECT_EQ(startInQuotes(text), '"' + text.substr(0, 2 * kShownCharacters) + "\"...");
    EXPECT_EQ(startInQuotes("\n\n\n"), R"("\n\n\n")");
}

}  // namespace
}  // namespace bigdeal
