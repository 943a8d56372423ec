// Code page 437 conversions and the key texts of scripts.
#include <gtest/gtest.h>

#include "host/Cp437.h"
#include "host/ScriptKeys.h"
#include "host/TimeOfDay.h"

namespace bigdeal {
namespace {

// Checks three conversions of host text by value: between UTF-8 and code page 437, from script
// bytes to key texts, and from a written time to its fields. The tests share no state. Input that
// doesn't fit is dropped by the code page conversion but refused whole by the time parser.
TEST(Cp437, GermanLettersAndSymbolsRoundTrip) {
    EXPECT_EQ(utf8ToCp437("äöüßÄÖÜ"), "\x84\x94\x81\xE1\x8E\x99\x9A");
    EXPECT_EQ(cp437ToUtf8("\x84\x94\x81\xE1\x8E\x99\x9A"), "äöüßÄÖÜ");
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int code = 1; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), byte) << code;
    }
    EXPECT_EQ(cp437ToUtf8("\x01\x1F\x7F\xDB"), "☺▼⌂█");
}

TEST(Cp437, CharactersOutsideTheCodePageAndMalformedBytesAreDropped) {
    EXPECT_EQ(utf8ToCp437("a€b"), "ab");
    EXPECT_EQ(utf8ToCp437("a\xC3"), "a");
    // The literal is split because \xAF followed directly by b would be read as one longer hex
    // escape.
    EXPECT_EQ(utf8ToCp437("a\xC0\xAF"
                          "b"),
              "ab");                               // an overlong slash
    EXPECT_EQ(utf8ToCp437("\xED\xA0\x80x"), "x");  // a surrogate
}

TEST(ScriptKeys, BytesBecomeKeyTexts) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    // A zero byte takes the next byte into its key, even another zero or a line feed. "\r\n" is
    // one Enter, so "\r\r\n\n" gives three.
    const Case cases[] = {
        {"ab", {"a", "b"}},
        {"a\n", {"a", "\r"}},
        {"a\r\n", {"a", "\r"}},
        {"\r\r\n\n", {"\r", "\r", "\r"}},
        {std::string("\0M", 2), {std::string("\0M", 2)}},
        {std::string("\0\0x", 3), {std::string("\0\0", 2), "x"}},
        {std::string("\0\n", 2), {std::string("\0\n", 2)}},
        {std::string("x\0", 2), {"x", std::string(1, '\0')}},
    };
    for (const Case& c : cases) {
        // Both ends are included, so a two-byte input is cut at 0, 1 and 2, and pairs also arrive
        // in separate feeds.
        for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
            ScriptKeyDecoder decoder;
            decoder.feed(std::string_view(c.bytes).substr(0, split));
            decoder.feed(std::string_view(c.bytes).substr(split));
            // Without a following byte, the zero ending "x\0" becomes a key of its own once input
            // is finished.
            decoder.finish();
            std::vector<std::string> keys;
            while (decoder.hasKey()) {
                keys.push_back(decoder.takeKey());
            }
            EXPECT_EQ(keys, c.keys) << "split at " << split;
        }
    }
}

TEST(TimeOfDayOption, ParsesOnlyRealTimes) {
    const auto time = parseTimeOfDay("12:34:56.78");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->hours, 12);
    EXPECT_EQ(time->minutes, 34);
    EXPECT_EQ(time->seconds, 56);
    EXPECT_EQ(time->hundredths, 78);
    EXPECT_TRUE(parseTimeOfDay("00:00:00"));
    for (const char* bad : {"24:00:00.00", "12:60:00", "12:00:60", "1:00:00", "12:00:00.",
                            "12:00:00.1", "12:00:00.123", "", "noon"}) {
        EXPECT_FALSE(parseTimeOfDay(bad)) << bad;
    }
}

}  // namespace
}  // namespace bigdeal
