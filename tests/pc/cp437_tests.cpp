// Code page 437 to and from Unicode.
#include <gtest/gtest.h>

#include "pc/Cp437.h"

namespace bigdeal {
namespace {

TEST(Cp437, GermanLettersAndSymbolsRoundTrip) {
    EXPECT_EQ(utf8ToCp437("äöüßÄÖÜ"), "\x84\x94\x81\xE1\x8E\x99\x9A");
    EXPECT_EQ(cp437ToUtf8("\x84\x94\x81\xE1\x8E\x99\x9A"), "äöüßÄÖÜ");
    // Code 0 is left out. For the other 255, coming back to the same byte also shows that no two
    // codes share a character.
    for (int code = 1; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), byte) << code;
    }
    // Codes below 32 and code 127 become their screen symbols, not control characters.
    EXPECT_EQ(cp437ToUtf8("\x01\x1F\x7F\xDB"), "☺▼⌂█");
}

TEST(Cp437, CharactersOutsideTheCodePageAndMalformedBytesAreDropped) {
    EXPECT_EQ(utf8ToCp437("a€b"), "ab");
    EXPECT_EQ(utf8ToCp437("a\xC3"), "a");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape \xAF.
    EXPECT_EQ(utf8ToCp437("a\xC0\xAF"
                          "b"),
              "ab");                               // an overlong slash
    EXPECT_EQ(utf8ToCp437("\xED\xA0\x80x"), "x");  // a surrogate
}

}  // namespace
}  // namespace bigdeal
