// The terminal key decoder: every sequence gives the same keys whole, split at any byte and
// byte by byte; lone Esc waits for the quiet time; unknown sequences never type anything.
#include "backends/terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/Keys.h"

namespace bigdeal {
namespace {

using Keys = std::vector<std::string>;

using support::scan;

// Feeds byte strings to TerminalKeyDecoder and compares what comes out with the expected keys or
// replies. The table rows and the random streams go through decodePieces, which starts a fresh
// decoder for each way of cutting the bytes, so that nothing held back by one run can reach the
// next. The later tests drive a decoder by hand, because what they check lies between the calls:
// what is ready or held back before the quiet time, after clear, or after a position report was
// announced.
struct DecoderCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest demands.
    const char* name;
    // A std::string rather than a char pointer so that it can hold a zero byte. Such a row needs
    // std::string(1, '\0'), since a literal would end at the zero.
    std::string bytes;
    // In the order they are taken. Characters are single bytes in code page 437, other keys are
    // written with scan(), and an empty list means that the bytes must give no key at all.
    Keys keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DecoderCase's namespace.
// Without it a failing row would be shown as a dump of the struct's raw bytes.
void PrintTo(const DecoderCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes only the keys that are ready. It never lets the quiet time pass, so bytes held back stay
// in the decoder and the caller decides when to call timeout.
Keys takeAll(TerminalKeyDecoder& decoder) {
    Keys keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
    }
    return keys;
}

/// Feeds the pieces one after the other, then lets the quiet time pass.
Keys decodePieces(const std::vector<std::string>& pieces) {
    TerminalKeyDecoder decoder;
    for (const std::string& piece : pieces) {
        // No timeout between the pieces: they stand for reads that follow each other closely, so a
        // sequence cut in two must still be joined.
        decoder.feed(piece);
    }
    // Without this a lone Esc, or an Esc O that could still become a longer sequence, would stay
    // held back and its key would be missing from the result.
    decoder.timeout();
    Keys keys = takeAll(decoder);
    // Checked for each input that passes through here, including unfinished ones such as
    // "\x1b[1;5": the quiet time must leave nothing that could swallow the next key.
    EXPECT_FALSE(decoder.isHoldingBack());
    return keys;
}

// Literals such as "\x1b" "a" are written in two parts because a hex escape takes in all hex
// digits that follow it. The number after the semicolon is 1 plus 1 for Shift, 2 for Alt and 4 for
// Ctrl, so 7 is Ctrl+Alt: on cursor keys Ctrl wins (scan 115 for Left), on function keys Alt does
// (scan 113 for F10). Some beginnings have two meanings: "\x1bX" alone is Alt+X but otherwise
// opens a string, and "\x1b[1;2R" is Shift+F3 while "\x1b[1;40R" is a cursor report.
const std::vector<DecoderCase> kCases = {
    // Plain bytes.
    {"letter", "a", {"a"}},
    {"capital", "A", {"A"}},
    {"enter", "\r", {"\r"}},
    {"lineFeedIsCtrlJ", "\n", {"\n"}},
    {"tab", "\t", {"\t"}},
    {"ctrlC", "\x03", {"\x03"}},
    {"ctrlZ", "\x1a", {"\x1a"}},
    {"ctrlBackslash", "\x1c", {"\x1c"}},
    {"backspaceDel", "\x7f", {"\x08"}},
    {"backspaceCtrlH", "\x08", {"\x08"}},
    {"ctrlAt", std::string(1, '\0'), {scan(3)}},
    {"loneEsc", "\x1b", {"\x1b"}},
    {"severalLetters", "ja\r", {"j", "a", "\r"}},
    // UTF-8 into code page 437.
    {"umlautA", "\xc3\xa4", {"\x84"}},
    {"umlautU", "\xc3\xbc", {"\x81"}},
    {"sharpS", "\xc3\x9f", {"\xe1"}},
    {"capitalUmlautU", "\xc3\x9c", {"\x9a"}},
    {"euroNotInCodePage", "\xe2\x82\xac", {}},
    {"emojiNotInCodePage", "\xf0\x9f\x98\x80", {}},
    {"boxDrawing", "\xe2\x94\x80", {"\xc4"}},
    {"smileyIsCodeOne", "\xe2\x98\xba", {"\x01"}},
    {"strayContinuation",
     "\x80"
     "a",
     {"a"}},
    {"brokenLead",
     "\xc3"
     "a",
     {"a"}},
    {"utf8AmongLetters", "M\xc3\xbcller", {"M", "\x81", "l", "l", "e", "r"}},
    // Cursor keys, CSI and SS3.
    {"upCsi", "\x1b[A", {scan(72)}},
    {"downCsi", "\x1b[B", {scan(80)}},
    {"rightCsi", "\x1b[C", {scan(77)}},
    {"leftCsi", "\x1b[D", {scan(75)}},
    {"homeCsi", "\x1b[H", {scan(71)}},
    {"endCsi", "\x1b[F", {scan(79)}},
    {"upSs3", "\x1bOA", {scan(72)}},
    {"downSs3", "\x1bOB", {scan(80)}},
    {"rightSs3", "\x1bOC", {scan(77)}},
    {"leftSs3", "\x1bOD", {scan(75)}},
    {"homeSs3", "\x1bOH", {scan(71)}},
    {"endSs3", "\x1bOF", {scan(79)}},
    {"home1", "\x1b[1~", {scan(71)}},
    {"end4", "\x1b[4~", {scan(79)}},
    {"home7", "\x1b[7~", {scan(71)}},
    {"end8", "\x1b[8~", {scan(79)}},
    {"insert", "\x1b[2~", {scan(82)}},
    {"delete", "\x1b[3~", {scan(83)}},
    {"pageUp", "\x1b[5~", {scan(73)}},
    {"pageDown", "\x1b[6~", {scan(81)}},
    // st's Insert and Delete outside the keypad's transmit mode: the sequences that set insert
    // mode and delete a character.
    {"insertSt", "\x1b[4h", {scan(82)}},
    {"deleteSt", "\x1b[P", {scan(83)}},
    {"otherModeSetIsNoKey", "\x1b[20h", {}},
    // Modifiers on the cursor block.
    {"ctrlLeft", "\x1b[1;5D", {scan(115)}},
    {"ctrlRight", "\x1b[1;5C", {scan(116)}},
    {"ctrlEnd", "\x1b[1;5F", {scan(117)}},
    {"ctrlHome", "\x1b[1;5H", {scan(119)}},
    {"ctrlPageUp", "\x1b[5;5~", {scan(132)}},
    {"ctrlPageDown", "\x1b[6;5~", {scan(118)}},
    {"ctrlEndTilde", "\x1b[4;5~", {scan(117)}},
    {"ctrlUpIsUp", "\x1b[1;5A", {scan(72)}},
    {"ctrlDeleteIsDelete", "\x1b[3;5~", {scan(83)}},
    {"shiftLeftIsLeft", "\x1b[1;2D", {scan(75)}},
    {"altLeftIsLeft", "\x1b[1;3D", {scan(75)}},
    {"ctrlAltLeftIsCtrlLeft", "\x1b[1;7D", {scan(115)}},
    {"ctrlShiftLeftIsCtrl", "\x1b[1;6D", {scan(115)}},
    {"rxvtCtrlLeft", "\x1bOd", {scan(115)}},
    {"rxvtShiftUp", "\x1b[a", {scan(72)}},
    {"rxvtCtrlPageUp", "\x1b[5^", {scan(132)}},
    {"rxvtShiftHome", "\x1b[7$", {scan(71)}},
    {"ctrlByEscPrefix", "\x1b\x1b[1;5D", {scan(115)}},
    {"altByEscPrefixSs3", "\x1b\x1bOA", {scan(72)}},
    {"altF1ByEscPrefix", "\x1b\x1bOP", {scan(104)}},
    {"shiftTab", "\x1b[Z", {scan(15)}},
    // Function keys.
    {"f1Ss3", "\x1bOP", {scan(59)}},
    {"f2Ss3", "\x1bOQ", {scan(60)}},
    {"f3Ss3", "\x1bOR", {scan(61)}},
    {"f4Ss3", "\x1bOS", {scan(62)}},
    {"f1Vt220", "\x1b[11~", {scan(59)}},
    {"f4Vt220", "\x1b[14~", {scan(62)}},
    {"f5", "\x1b[15~", {scan(63)}},
    {"f6", "\x1b[17~", {scan(64)}},
    {"f7", "\x1b[18~", {scan(65)}},
    {"f8", "\x1b[19~", {scan(66)}},
    {"f9", "\x1b[20~", {scan(67)}},
    {"f10", "\x1b[21~", {scan(68)}},
    {"f11", "\x1b[23~", {scan(133)}},
    {"f12", "\x1b[24~", {scan(134)}},
    {"f1LinuxConsole", "\x1b[[A", {scan(59)}},
    {"f5LinuxConsole", "\x1b[[E", {scan(63)}},
    {"shiftF1", "\x1b[1;2P", {scan(84)}},
    {"ctrlF1", "\x1b[1;5P", {scan(94)}},
    {"altF1", "\x1b[1;3P", {scan(104)}},
    {"shiftF1OldForm", "\x1bO2P", {scan(84)}},
    {"shiftF5", "\x1b[15;2~", {scan(88)}},
    {"shiftF10", "\x1b[21;2~", {scan(93)}},
    {"ctrlF10", "\x1b[21;5~", {scan(103)}},
    {"altF10", "\x1b[21;3~", {scan(113)}},
    {"ctrlAltF10IsAlt", "\x1b[21;7~", {scan(113)}},
    {"shiftF11", "\x1b[23;2~", {scan(135)}},
    {"shiftF12", "\x1b[24;2~", {scan(136)}},
    {"ctrlF11", "\x1b[23;5~", {scan(137)}},
    {"ctrlF12", "\x1b[24;5~", {scan(138)}},
    {"altF11", "\x1b[23;3~", {scan(139)}},
    {"altF12", "\x1b[24;3~", {scan(140)}},
    {"rxvtShiftF3", "\x1b[25~", {scan(86)}},
    {"rxvtShiftF10", "\x1b[34~", {scan(93)}},
    {"rxvtCtrlF1", "\x1b[11^", {scan(94)}},
    // Alt with letters and digits.
    {"altQ", "\x1bq", {scan(16)}},
    {"altP", "\x1bp", {scan(25)}},
    {"altA",
     "\x1b"
     "a",
     {scan(30)}},
    {"altL", "\x1bl", {scan(38)}},
    {"altZ", "\x1bz", {scan(44)}},
    {"altM", "\x1bm", {scan(50)}},
    {"altShiftX", "\x1bX", {scan(45)}},
    {"altO", "\x1bO", {scan(24)}},
    {"alt1",
     "\x1b"
     "1",
     {scan(120)}},
    {"alt9",
     "\x1b"
     "9",
     {scan(128)}},
    {"alt0",
     "\x1b"
     "0",
     {scan(129)}},
    {"altMinus", "\x1b-", {scan(130)}},
    {"altEquals", "\x1b=", {scan(131)}},
    {"altBackspaceIsBackspace", "\x1b\x7f", {"\x08"}},
    // Esc followed by Esc, and keys in a row.
    {"twoEscs", "\x1b\x1b", {"\x1b", "\x1b"}},
    {"escThenEnterIsDropped", "\x1b\r", {}},
    {"sequenceThenLetters", "\x1b[Aab", {scan(72), "a", "b"}},
    {"lettersThenSequence", "ab\x1b[3~", {"a", "b", scan(83)}},
    {"twoSequences", "\x1b[A\x1b[B", {scan(72), scan(80)}},
    {"escBeforeLetterAfterEsc", "\x1b\x1bx", {"\x1b", scan(45)}},
    // Unknown and broken sequences are swallowed.
    {"unknownTilde", "\x1b[99~", {}},
    {"unknownFinal", "\x1b[1;5E", {}},
    {"privateReply", "\x1b[?1;2c", {}},
    {"unknownSs3", "\x1bOx", {}},
    {"unknownThenLetter", "\x1b[200~x", {"x"}},
    {"unfinishedCsi", "\x1b[1;5", {}},
    {"loneCsi", "\x1b[", {}},
    {"csiBrokenByControl", "\x1b[1\x03", {"\x03"}},
    {"linuxConsoleUnknown", "\x1b[[Z", {}},
    {"altUmlautDropped", "\x1b\xc3\xa4", {}},
    {"altCommaDropped", "\x1b,", {}},
    {"hugeParameter", "\x1b[99999999~", {}},
    // The terminal's replies and control strings are never typed.
    {"oscColourReplyEndedByBell", "\x1b]11;rgb:0000/0000/0000\x07", {}},
    {"oscEndedByStringTerminator", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
    {"dcsVersionReply", "\x1bP>|xterm(370)\x1b\\", {}},
    {"apcKittyReply", "\x1b_Gi=31;OK\x1b\\", {}},
    {"privacyMessage", "\x1b^note\x1b\\", {}},
    {"startOfString", "\x1bXnote\x1b\\", {}},
    {"repliesBetweenKeys",
     "a\x1b]11;rgb:0000/0000/0000\x07\x1bP>|xterm(370)\x1b\\\x1b_Gi=31;OK\x1b\\b",
     {"a", "b"}},
    {"stringCutShortBySequence", "\x1b]11;rgb\x1b[A", {scan(72)}},
    {"stringCutShortByString", "\x1bPx\x1b_Gi=31;OK\x1b\\b", {"b"}},
    {"deviceAttributes", "\x1b[?62;4;22c", {}},
    {"secondaryDeviceAttributes", "\x1b[>41;379;0c", {}},
    {"modeReport", "\x1b[?2026;2$y", {}},
    {"cursorPositionReport", "\x1b[12;40R", {}},
    {"cursorPositionReportInTopRow", "\x1b[1;40R", {}},
    {"shiftF3IsNoReport", "\x1b[1;2R", {scan(86)}},
    {"altShiftPAlone", "\x1bP", {scan(25)}},
    {"altShiftXAlone", "\x1bX", {scan(45)}},
};

// Keeps no state. It only ties the DecoderCase parameter to the test below, and the name must
// match in TEST_P and in the instantiation.
class KeyDecoderTable : public ::testing::TestWithParam<DecoderCase> {};

// A row of n bytes, n at least 2, is decoded n + 1 times. For "\x1b[A" that is whole, split after
// byte 1, split after byte 2, and as three single bytes.
TEST_P(KeyDecoderTable, GivesTheKeysWholeSplitAtEveryByteAndByteByByte) {
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(decodePieces({bytes}), GetParam().keys) << "whole";
    if (bytes.size() < 2) {
        return;  // a single byte cannot be split
    }
    // Runs from 1 to size - 1 so that neither piece is empty. The split at 1 leaves the Esc of a
    // sequence at the end of a read, where it must not yet count as the Esc key.
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        EXPECT_EQ(decodePieces({bytes.substr(0, split), bytes.substr(split)}), GetParam().keys)
            << "split at " << split;
    }
    std::vector<std::string> pieces;
    for (const char byte : bytes) {
        // Count and character: builds a string of exactly one byte, whatever its value.
        pieces.emplace_back(1, byte);
    }
    EXPECT_EQ(decodePieces(pieces), GetParam().keys) << "byte by byte";
}

// The row's name ends the test's name, as in Sequences/KeyDecoderTable.<test>/upCsi, so that one
// row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTable, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// There are no expected keys here: the result of the whole stream is the measure for the split
// one. This shows that the two agree, not that the keys are the right ones, which is the table's
// part.
TEST(KeyDecoder, RandomStreamsDecodeTheSameHoweverTheReadsSplitThem) {
    // Bytes that start, continue and end sequences, and parts of UTF-8 characters.
    const std::string alphabet = std::string("\x1b\x1b\x1b[[O;;0123456789~^$@ABCDFHPQRSZabcd") +
                                 "\x7f\x08\r\x03\xc3\xa4\xe2\x94\x80\x9f" + std::string(1, '\0');
    // With a fixed seed the streams are the same on each run, so a failure can be repeated.
    // Changing the alphabet or the number of draws changes the streams that follow.
    std::mt19937 random(1234);
    for (int stream = 0; stream < 500; ++stream) {
        std::string bytes;
        const std::size_t length = 1 + random() % 40;
        for (std::size_t i = 0; i < length; ++i) {
            // Bytes that stand in the alphabet more than once are drawn more often: Esc three
            // times, the bracket and the semicolon twice, so that many streams contain sequences.
            bytes.push_back(alphabet[random() % alphabet.size()]);
        }
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t size = 1 + random() % 5;
            // substr shortens the last piece to what is left. With 7 bytes and the sizes 5 and 4
            // the pieces hold 5 and 2 bytes, and at ends at 9, which also ends the loop.
            pieces.push_back(bytes.substr(at, size));
            at += size;
        }
        const Keys whole = decodePieces({bytes});
        EXPECT_EQ(decodePieces(pieces), whole) << ::testing::PrintToString(bytes);
        // Looking at the whole result is enough, as the split one has just been compared with it.
        for (const std::string& key : whole) {
            // Every key is one byte, or 0 and a scan code.
            EXPECT_TRUE(key.size() == 1 || (key.size() == 2 && key[0] == '\0'))
                << ::testing::PrintToString(bytes);
        }
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheQuietTime) {
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_TRUE(decoder.isHoldingBack());
    decoder.timeout();
    EXPECT_EQ(takeAll(decoder), Keys{"\x1b"});
}

// The same three bytes give the single key scan(72) in the table. Only the timeout after the Esc
// makes them three keys here.
TEST(KeyDecoder, QuietTimeBetweenEscAndBracketGivesSeparateKeys) {
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b");
    decoder.timeout();
    decoder.feed("[A");
    // The parentheses around the list keep the macro from taking its commas as separators between
    // arguments.
    EXPECT_EQ(takeAll(decoder), (Keys{"\x1b", "[", "A"}));
}

TEST(KeyDecoder, CompleteKeysAreReadyWithoutQuietTime) {
    TerminalKeyDecoder decoder;
    decoder.feed("a\x1b[A\xc3\xa4");
    // Asked before the keys are taken and without a timeout: the final A and the second byte of
    // the umlaut must each complete their key at once.
    EXPECT_FALSE(decoder.isHoldingBack());
    EXPECT_EQ(takeAll(decoder), (Keys{"a", scan(72), "\x84"}));
}

// 0xC3 announces a two-byte character. With 0xB6 it makes ö, which is 0x94 in code page 437, and
// the key must be ready without a timeout.
TEST(KeyDecoder, HalfCharacterIsHeldBackUntilItsRest) {
    TerminalKeyDecoder decoder;
    decoder.feed("\xc3");
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_TRUE(decoder.isHoldingBack());
    decoder.feed("\xb6");
    EXPECT_EQ(takeAll(decoder), Keys{"\x94"});
}

TEST(KeyDecoder, ClearDropsKeysAndHeldBackBytes) {
    TerminalKeyDecoder decoder;
    // Leaves both kinds of content to drop: two finished keys and the beginning of a sequence.
    decoder.feed("ab\x1b[");
    decoder.clear();
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_FALSE(decoder.isHoldingBack());
    // If the held back "\x1b[" had outlived clear, this A would complete it and give scan(72)
    // instead of the letter.
    decoder.feed("A");
    EXPECT_EQ(takeAll(decoder), Keys{"A"});
}

TEST(KeyDecoder, StringWithoutTerminatorEndsAtTheQuietTime) {
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b]11;rgb:0000/00");
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_TRUE(decoder.isHoldingBack());
    decoder.timeout();
    EXPECT_FALSE(decoder.isHoldingBack());
    // Shows that the decoder has left the string: if it were still inside, these letters would be
    // swallowed as part of it.
    decoder.feed("ja");
    EXPECT_EQ(takeAll(decoder), (Keys{"j", "a"}));
}

TEST(KeyDecoder, LongStringIsDroppedWholeWithoutHoldingIt) {
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b]52;c;");
    const std::string chunk(4096, 'Q');
    // 256 reads of 4096 bytes make 1 MiB of string. The ASSERT inside stops at the first read that
    // types something instead of reporting the same failure again and again.
    for (int read = 0; read < 256; ++read) {
        decoder.feed(chunk);
        ASSERT_FALSE(decoder.hasKey());
    }
    // The bell ends the string, so the x right behind it in the same read must come out as a key.
    decoder.feed("\x07x");
    EXPECT_EQ(takeAll(decoder), Keys{"x"});
    EXPECT_FALSE(decoder.isHoldingBack());
}

TEST(KeyDecoder, OnlyTheFirstTopRowReportAfterAQueryIsAnAnswer) {
    TerminalKeyDecoder decoder;
    // Must come before the bytes are fed. "\x1b[1;2R" can mean row 1, column 2 or Shift+F3, and
    // one call lets just one such sequence count as the report.
    decoder.expectPositionReport();
    decoder.feed("\x1b[1;2R\x1b[1;2R");
    EXPECT_EQ(takeAll(decoder), Keys{scan(86)}) << "the second is Shift+F3";
    ASSERT_TRUE(decoder.hasReply());
    EXPECT_EQ(decoder.takeReply(), (TerminalReply{TerminalReply::Kind::CursorPosition, "1;2"}));
}

TEST(KeyDecoder, AnswersToQueriesAreSetApartInOrder) {
    TerminalKeyDecoder decoder;
    decoder.expectPositionReport();
    // Six sequences from the terminal with one typed letter among them. The version string and the
    // colour string at the end give neither a key nor an entry in the expected replies.
    decoder.feed(
        "\x1b_Gi=31;OK\x1b\\\x1bP>|xterm(379)\x1b\\a\x1b[?80;2$y\x1b[12;40R\x1b[?63;1;4c"
        "\x1b]11;x\x07");
    EXPECT_EQ(takeAll(decoder), Keys{"a"});
    std::vector<TerminalReply> replies;
    while (decoder.hasReply()) {
        replies.push_back(decoder.takeReply());
    }
    const std::vector<TerminalReply> expected = {
        {TerminalReply::Kind::KittyGraphics, "Gi=31;OK"},
        {TerminalReply::Kind::ModeReport, "?80;2"},
        {TerminalReply::Kind::CursorPosition, "12;40"},
        {TerminalReply::Kind::DeviceAttributes, "?63;1;4"},
    };
    // Compares the order of arrival as well as the text, which comes without its introducer and
    // final bytes: "\x1b[?80;2$y" is kept as "?80;2".
    EXPECT_EQ(replies, expected);
}

}  // namespace
}  // namespace bigdeal
