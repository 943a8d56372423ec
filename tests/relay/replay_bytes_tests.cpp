// A replay read from memory, as the web page opens one: the same refusals as a file's, with the
// same reasons, and its keys as a file's give them, to the end.
#include <gtest/gtest.h>

#include <string>

#include "relay/ReplayBytes.h"

namespace bigdeal {
namespace {

// Keys follow directly behind "keys\n", so a test makes a whole replay by appending key bytes to
// this.
const std::string kHeader = "bigdeal replay 1\ntime 20:15:00.00\ninteractive yes\nkeys\n";

TEST(ReplayBytes, GivesTheKeysAndMarksBehindTheHeaderThenTheEnd) {
    std::string reason;
    // The length 2 is needed: the literal begins with a byte 0, and without a length the string
    // would be empty. The line feed at the end is Enter, which comes back as "\r".
    const std::string bytes = kHeader + "aHa" + std::string("\0\xff", 2) + "\n";
    auto replay = ReplayBytes::read(bytes, reason);
    ASSERT_TRUE(replay) << reason;
    EXPECT_TRUE(replay->header().interactive);
    EXPECT_EQ(formatTimeOfDay(replay->header().time), "20:15:00.00");
    std::string read;
    for (ReplayEntry entry = replay->next(); entry.kind != ReplayEntry::Kind::End;
         entry = replay->next()) {
        read += entry.kind == ReplayEntry::Kind::EmptyQueue ? "<empty>" : entry.keyText;
    }
    EXPECT_EQ(read, "aHa<empty>\r");
    // The end can be asked for again: a further call after the last entry still answers End.
    EXPECT_EQ(replay->next().kind, ReplayEntry::Kind::End);
}

TEST(ReplayBytes, GivesEveryKeyOfALongReplayWhereverItsBytesAreSplit) {
    // Two-byte keys and Enter as 13 10 across every place where the bytes might be taken apart.
    std::string keys;
    std::string expected;
    // Three keys take five bytes: two for the scan code, two for CR LF, one for "x". Blocks whose
    // size is no multiple of five therefore end at changing places in this pattern, inside the
    // two-byte forms too.
    for (int i = 0; i < 5000; ++i) {
        keys += i % 3 == 0 ? std::string("\0;", 2) : i % 3 == 1 ? std::string("\r\n") : "x";
        expected += i % 3 == 0 ? std::string("\0;", 2) : i % 3 == 1 ? std::string("\r") : "x";
    }
    // A 0 with nothing behind it is handed out as a key text of one byte when the replay is read;
    // recordToContinue instead drops it.
    keys += std::string("\0", 1);
    expected += std::string("\0", 1);
    const std::string bytes = kHeader + keys;
    std::string reason;
    auto replay = ReplayBytes::read(bytes, reason);
    ASSERT_TRUE(replay) << reason;
    std::string read;
    for (ReplayEntry entry = replay->next(); entry.kind != ReplayEntry::Kind::End;
         entry = replay->next()) {
        read += entry.keyText;
    }
    EXPECT_EQ(read, expected);
}

TEST(ReplayBytes, RefusesWhatIsNoReplayWithTheReasonAFileGets) {
    struct Case {
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"", "it is not a bigdeal replay"},
        {"\x89PNG\r\n\x1a\n", "it is not a bigdeal replay"},
        {"bigdeal replay 1\ntime 20:15", "its header is cut short"},
        {"bigdeal replay 1\ntime 20:15:00.00\ninteractive yes\n", "its header is cut short"},
        {"bigdeal replay 2\n",
         "it is a replay of version 2, and this bigdeal plays version 1 only"},
        // A first line longer than any header a file's first bytes are read for.
        {"bigdeal replay 1\ntime " + std::string(300, '1') + "\n",
         "its header's line 2 is not "
         "\"time HH:MM:SS.cc\""},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(ReplayBytes::read(c.bytes, reason)) << c.bytes;
        EXPECT_EQ(reason, c.reason) << c.bytes;
    }
}

// A record that goes on must not end in half a key: the next key's first byte would be taken as
// the second byte of the scan code. After "aH" and a lone 0, a following "x" would read as the key
// 0 "x".
TEST(RecordToContinue, EndsWithTheLastWholeKey) {
    struct Case {
        const char* what;
        std::string keys;
        std::string kept;
    };
    const std::string mark("\0\xff", 2);
    // Two zeros are one whole key, so the last byte alone does not tell whether a key is cut.
    // Counted from the front, 0 0 is kept whole, while 0 0 0 loses its third byte.
    const std::string ctrlBreak("\0\0", 2);
    const Case cases[] = {
        {"no keys", "", ""},
        {"whole keys", "aHa\n" + mark, "aHa\n" + mark},
        {"the first byte of a scan code", "aH" + std::string(1, '\0'), "aH"},
        {"a scan code 0 that is whole", "a" + ctrlBreak, "a" + ctrlBreak},
        {"the first byte after a scan code 0", ctrlBreak + std::string(1, '\0'), ctrlBreak},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(recordToContinue(kHeader + c.keys, reason), kHeader + c.kept) << c.what;
    }
    std::string reason;
    EXPECT_FALSE(recordToContinue("bigdeal replay 1\ntime 20:15", reason));
    EXPECT_EQ(reason, "its header is cut short");
}

}  // namespace
}  // namespace bigdeal
