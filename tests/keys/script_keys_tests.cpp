// Key texts from a script's byte stream.
#include <gtest/gtest.h>

#include "keys/ScriptKeys.h"

namespace bigdeal {
namespace {

TEST(ScriptKeys, BytesBecomeKeyTexts) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    // Texts with a zero byte need their length spelled out, or they would end at the zero. A zero
    // takes the next byte with it unchanged, even a line feed.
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
        // Both ends are included, so one feed may be empty. A split between "\r" and "\n" must
        // still give one key, and a zero must wait for its partner until finish() says none will
        // come.
        for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
            ScriptKeyDecoder decoder;
            decoder.feed(std::string_view(c.bytes).substr(0, split));
            decoder.feed(std::string_view(c.bytes).substr(split));
            decoder.finish();
            std::vector<std::string> keys;
            while (decoder.hasKey()) {
                keys.push_back(decoder.takeKey());
            }
            EXPECT_EQ(keys, c.keys) << "split at " << split;
        }
    }
}

}  // namespace
}  // namespace bigdeal
