// Reading integer and text items from a typed line.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/ItemReader.h"

namespace bigdeal {
namespace {

/// What a line gives for one item: a value when `fault` is None.
struct IntegerCase {
    std::string line;
    ItemFault fault;
    // Rows that expect a fault leave this out; it is compared only when the fault is None.
    std::int16_t value = 0;
};

/// Reads the line as a line input with one integer item does.
LineReading readOneInteger(std::string_view line) {
    // With a single kind in the list the line may hold just one item, so a comma in it makes an
    // entry too many and "1,5" is refused.
    constexpr std::array kInds{InputItemKind::IntegerItem};
    return readItems(line, kInds);
}

void expectIntegerCases(const std::vector<IntegerCase>& cases) {
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE("line [" + c.line + "]");
        const LineReading reading = readOneInteger(c.line);
        EXPECT_EQ(reading.fault, c.fault);
        // After a fault the values are not looked at. The size is asserted first because indexing
        // an empty list would be undefined.
        if (c.fault == ItemFault::None) {
            ASSERT_EQ(reading.values.size(), 1u);
            EXPECT_EQ(std::get<std::int16_t>(reading.values[0]), c.value);
        }
    }
}

// Short names for the tables. Refused means the entry is no number at all, overflow that it does
// not fit 16 bits, and mismatch that its type mark contradicts the way it is written.
constexpr ItemFault kRead = ItemFault::None;
constexpr ItemFault kRefused = ItemFault::Unreadable;
constexpr ItemFault kOverflow = ItemFault::Overflow;
constexpr ItemFault kMismatch = ItemFault::TypeMismatch;

// Note the less obvious rows: an empty line reads as 0, blanks between digits vanish so that "1 2"
// is 12, and halves go to the even number, 2.5 to 2 but 3.5 to 4.
TEST(IntegerItem, ReadsTheTypedLinesOfTheTable) {
    expectIntegerCases({
        {"2", kRead, 2},         {" 2 ", kRead, 2},         {"+2", kRead, 2},
        {"2.", kRead, 2},        {"2.5", kRead, 2},         {"2.6", kRead, 3},
        {"3.5", kRead, 4},       {"-2.5", kRead, -2},       {"1 2", kRead, 12},
        {"1e3", kRead, 1000},    {"&H10", kRead, 16},       {"&hFFFF", kRead, -1},
        {"32767", kRead, 32767}, {"-32768", kRead, -32768}, {"", kRead, 0},
        {"32768", kOverflow},    {"2.5%", kMismatch},       {"abc", kRefused},
        {"2x", kRefused},        {"1,5", kRefused},
    });
}

// The range applies after rounding: -32768.5 goes to the even -32768 and fits, while 32767.5 goes
// to 32768 and overflows. An exponent letter without digits counts as exponent 0, and D works like
// E. 12345e-1 is 1234.5 and so gives 1234.
TEST(IntegerItem, DecimalFormsRoundHalvesToEven) {
    expectIntegerCases({
        {"0.5", kRead, 0},
        {"1.5", kRead, 2},
        {"-1.5", kRead, -2},
        {"5e-1", kRead, 0},
        {"15e-1", kRead, 2},
        {".5000001", kRead, 1},
        {"32767.4999", kRead, 32767},
        {"32767.5", kOverflow},
        {"-32768.5", kRead, -32768},
        {"-32768.5000001", kOverflow},
        {"-32767.5", kRead, -32768},
        {"-0", kRead, 0},
        {"1D2", kRead, 100},
        {"1d+2", kRead, 100},
        {"12345e-1", kRead, 1234},
        {"1e", kRead, 1},
        {"1e-", kRead, 1},
        {"0.00001e5", kRead, 1},
        {"123456789012345678901234567890e-25", kRead, 12346},
    });
}

// Tab, carriage return and line feed count as blanks here as well, and a blank may also stand
// before the type mark. Dropping them does not excuse other characters: "1 2 x" is still refused.
TEST(IntegerItem, BlanksInsideANumberAreIgnored) {
    expectIntegerCases({
        {"3 2 7 6 7", kRead, 32767},
        {"- 2", kRead, -2},
        {"1 . 5", kRead, 2},
        {"1 e 3", kRead, 1000},
        {"2 %", kRead, 2},
        {"\t7\n", kRead, 7},
        {"1\r2", kRead, 12},
        {"1 2 x", kRefused},
    });
}

// A lone sign, a lone point or both together still pass as an unfinished number worth 0, but a
// second sign does not.
TEST(IntegerItem, EntriesWithoutADigitReadAsZero) {
    expectIntegerCases({
        {"   ", kRead, 0},
        {"-", kRead, 0},
        {"+", kRead, 0},
        {".", kRead, 0},
        {"-.", kRead, 0},
        // A letter or mark with no digit before it is no part of a number.
        {"e5", kRefused},
        {"d", kRefused},
        {"%", kRefused},
        {"+-2", kRefused},
    });
}

// The marks % and & go by how the number is written, not by its value: "2.%" and "1e2%" are whole
// numbers and still mismatch because of the point and the exponent. After ! and # a fraction is
// allowed and rounded, so 2.5 gives 2. Nothing but blanks may follow a mark.
TEST(IntegerItem, TypeMarksFitOrRefuse) {
    expectIntegerCases({
        {"5%", kRead, 5},
        {"5&", kRead, 5},
        {"5!", kRead, 5},
        {"5#", kRead, 5},
        {"2.5!", kRead, 2},
        {"2.5#", kRead, 2},
        {"2.%", kMismatch},
        {"1e2%", kMismatch},
        {"2.5&", kMismatch},
        {"-3.5%", kMismatch},
        // Too large for 16 bits is an overflow before the mark is looked at.
        {"40000&", kOverflow},
        {"40000%", kOverflow},
        {"1e10%", kOverflow},
        {"5%%", kRefused},
        {"5% 3", kRefused},
    });
}

// The 16 bits are taken as a signed number: &HFFFF is 65535 - 65536 = -1. Size is judged by value,
// so leading zeros do no harm. Without a letter after & the digits are octal, which is why "&8" is
// refused. Unlike decimal numbers, these allow no blank inside, no sign before and no type mark
// after.
TEST(IntegerItem, HexadecimalAndOctalAreSixteenBitPatterns) {
    expectIntegerCases({
        {"&HFFFF", kRead, -1},
        {"&H8000", kRead, -32768},
        {"&H7FFF", kRead, 32767},
        {"&hff", kRead, 255},
        {"&H0000000000010", kRead, 16},
        {" &H10 ", kRead, 16},
        {"&H10000", kOverflow},
        {"&Hffffffffffffffffffff", kOverflow},
        {"&O177777", kRead, -1},
        {"&o17", kRead, 15},
        {"&177777", kRead, -1},
        {"&100000", kRead, -32768},
        {"&O200000", kOverflow},
        {"&200000", kOverflow},
        {"&8", kRefused},
        {"&O8", kRefused},
        {"&H", kRefused},
        {"&", kRefused},
        {"&HG", kRefused},
        {"&H1 0", kRefused},
        {"&H10%", kRefused},
        {"-&H10", kRefused},
        {"&H1G", kRefused},
    });
}

// Some of these exponents would not fit a 64-bit integer themselves, so reading them must not wrap
// around: a huge positive one overflows and a huge negative one gives 0. The digits and the
// exponent count together, as 0.0001e8 is 10000.
TEST(IntegerItem, ExponentsOfAnySizeGiveTheRightAnswer) {
    expectIntegerCases({
        {"1e999999", kOverflow},
        {"-1e999999", kOverflow},
        {"1e-999999", kRead, 0},
        {"-1e-999999", kRead, 0},
        // A zero stays zero however large its exponent: it never leaves the double range.
        {"0e10000000000", kRead, 0},
        {"0.000e99999999999999999999999999", kRead, 0},
        {"1e99999999999999999999999999999", kOverflow},
        {"1e-99999999999999999999999999999", kRead, 0},
        {"1e4", kRead, 10000},
        {"1e5", kOverflow},
        {"0.0001e8", kRead, 10000},
    });
}

// The digits far behind the point decide here. 2.5 followed by zeros is an exact half and goes to
// 2, but a final 1 in place of the last zero lifts it to 3. A double cannot tell the two apart, so
// a conversion through one would fail.
TEST(IntegerItem, DigitStringsOfAWholeLineAreReadExactly) {
    // With "2.5" in front this makes a line of 255 characters.
    const std::string zeros(252, '0');
    expectIntegerCases({
        {std::string(254, '0') + "7", kRead, 7},
        {"1" + std::string(254, '0'), kOverflow},
        {"0." + std::string(252, '0') + "1", kRead, 0},
        {"1" + std::string(250, '0') + "e-250", kRead, 1},
        {"2.5" + zeros, kRead, 2},
        {"2.5" + std::string(251, '0') + "1", kRead, 3},
        {"32767." + std::string(249, '4'), kRead, 32767},
        {"32767." + std::string(249, '9'), kOverflow},
        {std::string(255, '9'), kOverflow},
    });
}

// The list of kinds fixes both the number of items and how each is read. Blanks around an item are
// dropped, but the one inside the name stays.
TEST(LineItems, SeveralItemsAreSeparatedByCommas) {
    constexpr std::array kInds{InputItemKind::IntegerItem, InputItemKind::TextItem,
                               InputItemKind::IntegerItem};
    const LineReading reading = readItems(" 12 , Hans Huber ,&H20", kInds);
    ASSERT_EQ(reading.fault, ItemFault::None);
    ASSERT_EQ(reading.values.size(), 3u);
    EXPECT_EQ(std::get<std::int16_t>(reading.values[0]), 12);
    EXPECT_EQ(std::get<Text>(reading.values[1]), "Hans Huber");
    EXPECT_EQ(std::get<std::int16_t>(reading.values[2]), 32);

    // Too few items and too many are both refused, while a number out of range keeps its own fault
    // even as the last item.
    EXPECT_EQ(readItems("12, Hans", kInds).fault, ItemFault::Unreadable);
    EXPECT_EQ(readItems("1, a, 2, 3", kInds).fault, ItemFault::Unreadable);
    EXPECT_EQ(readItems("1, a, 99999", kInds).fault, ItemFault::Overflow);
    EXPECT_EQ(readItems("1 a, 2", kInds).fault, ItemFault::Unreadable);
}

/// A text item's line and what it reads as; nullopt when it is refused.
struct TextCase {
    std::string line;
    std::optional<Text> text;
};

// A comma ends an unquoted text, so the name with a comma needs quotes. Quotes also keep outer
// blanks, and a missing closing quote lets the text run to the end of the line. Only a quote at
// the start has this effect; later ones are ordinary characters. After the closing quote only
// blanks may follow.
TEST(TextItem, ReadsTheTypedLinesOfTheTable) {
    // The escape ends after 81 because the letter l is no hexadecimal digit.
    const std::string mueller = "M\x81ller, Hans";  // ü in code page 437
    const std::vector<TextCase> cases{
        {"  Hans  ", "Hans"},
        {"\"  Hans  \"", "  Hans  "},
        {" j ", "j"},
        {"J", "J"},
        {"", ""},
        {"   ", ""},
        {mueller, std::nullopt},
        {"\"" + mueller + "\"", mueller},
        {"\"open to the end ", "open to the end "},
        {"\"Hans\"  ", "Hans"},
        {"\"Hans\" x", std::nullopt},
        {"\"Hans\",", std::nullopt},
        {"Hans \"der\" Huber", "Hans \"der\" Huber"},
        {"\"\"", ""},
        {",", std::nullopt},
    };
    constexpr std::array kInds{InputItemKind::TextItem};
    for (const TextCase& c : cases) {
        SCOPED_TRACE("line [" + c.line + "]");
        const LineReading reading = readItems(c.line, kInds);
        if (!c.text) {
            EXPECT_EQ(reading.fault, ItemFault::Unreadable);
            // A refused line has no text to compare.
            continue;
        }
        ASSERT_EQ(reading.fault, ItemFault::None);
        EXPECT_EQ(std::get<Text>(reading.values[0]), *c.text);
    }
}

TEST(TextItem, ReadTextsCompareByLengthAndBytes) {
    const TextReading j = readTextItem(" j ", 0);
    EXPECT_EQ(j.value, Text{"j"});
    EXPECT_NE(readTextItem("J", 0).value, Text{"j"});
    // The quotes keep the trailing blank, and texts of different length are not padded to match,
    // so "j " is not "j".
    EXPECT_NE(readTextItem("\"j \"", 0).value, Text{"j"});
}

}  // namespace
}  // namespace bigdeal
