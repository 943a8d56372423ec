// What the terminal's answers to the start-up queries make of the graphics: the replies as the
// key decoder sets them apart, from real terminals' answers.
#include "backends/terminal/TerminalQueries.h"

#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/KeyDecoder.h"

namespace bigdeal {
namespace {

struct AnswerCase {
    const char* name;
    std::string bytes;  ///< what the terminal answered
    GraphicsProtocol fromEnvironment;
    GraphicsProtocol expected;
    bool fromCorner;
    bool complete;
    int cursorRow = 0;  ///< where the cursor was found; 0: not said
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalAnswerCases : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TerminalAnswerCases, ChooseTheProtocol) {
    const AnswerCase& c = GetParam();
    TerminalKeyDecoder decoder;
    decoder.expectPositionReport();
    decoder.feed(c.bytes);
    TerminalAnswers answers;
    while (decoder.hasReply()) {
        takeAnswer(answers, decoder.takeReply());
    }
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_EQ(protocolOf(c.fromEnvironment, answers), c.expected);
    EXPECT_EQ(answers.sixelsFromCorner, c.fromCorner);
    EXPECT_EQ(answers.complete, c.complete);
    EXPECT_EQ(answers.cursorRow, c.cursorRow);
}

constexpr auto kNone = GraphicsProtocol::None;
constexpr auto kKitty = GraphicsProtocol::Kitty;
constexpr auto kSixel = GraphicsProtocol::Sixel;

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalAnswerCases,
    ::testing::Values(AnswerCase{"xtermAsVt340", "\x1b[?80;2$y\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c",
                                 kNone, kSixel, false, true},
                      AnswerCase{"xterm", "\x1b[?80;0$y\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c",
                                 kNone, kNone, false, true},
                      AnswerCase{"mltermFromCorner", "\x1b[?80;1$y\x1b[?63;1;2;3;4;7;29c", kNone,
                                 kSixel, true, true},
                      AnswerCase{"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", kNone, kKitty, false,
                                 true},
                      AnswerCase{"kittyRefused", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c",
                                 kNone, kNone, false, true},
                      // The first number is the terminal's class, never an attribute.
                      AnswerCase{"classFourIsNoSixel", "\x1b[?4c", kNone, kNone, false, true},
                      AnswerCase{"environmentWins", "\x1b[?63;4c", kKitty, kKitty, false, true},
                      AnswerCase{"noAnswerYet", "", kNone, kNone, false, false},
                      // Where the shell's cursor was: in the top row, the report reads as F3
                      // with modifiers would, but it is the answer that was asked for.
                      AnswerCase{"cursorPosition", "\x1b[?80;2$y\x1b[31;1R\x1b[?62;22c", kNone,
                                 kNone, false, true, 31},
                      AnswerCase{"cursorInTheTopLeftCorner", "\x1b[1;1R\x1b[?62;22c", kNone, kNone,
                                 false, true, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace bigdeal
