// The replay file's form: the header written and read back, every way a header can be wrong,
// and every key text the console can take written and read back as itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay/ReplayFormat.h"

namespace bigdeal {
namespace {

using Status = HeaderReading::Status;

/// The entries of a key part, each a key text or "<empty>" for the mark of an empty queue.
std::vector<std::string> entries(std::string_view bytes) {
    // The order matters: only after finish is it settled that no byte follows a 0 at the end, so
    // that "x" and a lone 0 give two entries.
    ReplayKeyDecoder decoder;
    decoder.feed(bytes);
    decoder.finish();
    std::vector<std::string> result;
    while (decoder.hasEntry()) {
        ReplayEntry entry = decoder.takeEntry();
        result.push_back(entry.kind == ReplayEntry::Kind::EmptyQueue ? "<empty>" : entry.keyText);
    }
    return result;
}

TEST(ReplayHeader, IsReadBackAsWritten) {
    // Midnight, the last hundredth of the day, and a time with one digit in each field, which has
    // to be written with leading zeros as 07:05:03.01.
    for (const ReplayHeader& header :
         {ReplayHeader{{0, 0, 0, 0}, false}, ReplayHeader{{23, 59, 59, 99}, true},
          ReplayHeader{{7, 5, 3, 1}, true}}) {
        const std::string text = formatHeader(header);
        // The keys behind the header must not count towards its length, as they begin at that
        // offset. The false says that the file may go on behind these bytes; a header that is all
        // there is Complete even so.
        const HeaderReading reading = readHeader(text + "aHans\n", false);
        ASSERT_EQ(reading.status, Status::Complete) << text;
        EXPECT_EQ(reading.length, text.size());
        EXPECT_EQ(formatTimeOfDay(reading.header.time), formatTimeOfDay(header.time));
        EXPECT_EQ(reading.header.interactive, header.interactive);
    }
}

TEST(ReplayHeader, ReadsAsTheFormSays) {
    EXPECT_EQ(formatHeader({{20, 15, 0, 0}, true}),
              "bigdeal replay 1\ntime 20:15:00.00\ninteractive yes\nkeys\n");
    // The hundredths may be left out when a header is read: 06:30:00 is taken as 06:30:00.00.
    // Written headers carry them.
    const HeaderReading reading =
        readHeader("bigdeal replay 1\ntime 06:30:00\ninteractive no\nkeys\n", true);
    ASSERT_EQ(reading.status, Status::Complete);
    EXPECT_EQ(formatTimeOfDay(reading.header.time), "06:30:00.00");
    EXPECT_FALSE(reading.header.interactive);
}

TEST(ReplayHeader, EveryWrongHeaderIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::string bytes;
        // Whether the bytes are the entire file. If they are, a header that stops early is
        // CutShort, since nothing more can come.
        bool wholeFile;
        Status status;
        // For BadLine the reason in words, for UnknownVersion the version as text, shortened if it
        // is long; empty for NotAReplay and CutShort.
        const char* detail;
    };
    const std::string good = "bigdeal replay 1\ntime 12:00:00.00\ninteractive yes\nkeys\n";
    // Several cases fix which check comes first. A CR LF is reported before the line's content is
    // judged, and a blank in the version before its other characters, as the byte 0 with a tab
    // shows. An unknown version is refused without a look at the lines behind it. A line without
    // its line feed counts as cut: "bigdeal replay 1" might have gone on to 12, and "keys" without
    // its end is no keys line yet.
    const Case cases[] = {
        {"an empty file", "", true, Status::NotAReplay, ""},
        {"another text", "Hans\n", true, Status::NotAReplay, ""},
        {"a key script", "aHans\r1\r", true, Status::NotAReplay, ""},
        {"another program's name", "bigdeals replay 1\n", true, Status::NotAReplay, ""},
        {"no version", "bigdeal replay \ntime", true, Status::BadLine,
         "line 1 has no version number"},
        {"a version that is no number", "bigdeal replay one\n", true, Status::BadLine,
         "line 1's version \"one\" is not a number"},
        {"a blank behind the version", "bigdeal replay 1 \n", true, Status::BadLine,
         "line 1 has a blank in its version \"1 \""},
        {"a version with control characters", "bigdeal replay 1\x1b]0;x\x07\n", true,
         Status::BadLine, R"(line 1's version "1\x1b]0;x\x07" is not a number)"},
        {"a version with a byte 0 and a tab", std::string("bigdeal replay 1\0\t\n", 19), true,
         Status::BadLine, R"(line 1 has a blank in its version "1\x00\t")"},
        {"a line end from another system", "bigdeal replay 1\r\n", true, Status::BadLine,
         "line 1 ends in CR LF, where a replay's lines end in LF alone"},
        {"a later line's end from another system", "bigdeal replay 1\ntime 12:00:00.00\r\n", true,
         Status::BadLine, "line 2 ends in CR LF, where a replay's lines end in LF alone"},
        {"a long first line", std::string(kLongestHeader, 'x'), false, Status::NotAReplay, ""},
        {"a later version", "bigdeal replay 2\nwhatever\n", true, Status::UnknownVersion, "2"},
        {"a version with a leading zero", "bigdeal replay 01\n", true, Status::BadLine,
         "line 1's version \"01\" has a leading zero"},
        {"a version of many digits", "bigdeal replay " + std::string(26, '9') + "\n", true,
         Status::UnknownVersion, "99999999999999999999…"},
        {"a version longer than any header", "bigdeal replay " + std::string(kLongestHeader, '9'),
         false, Status::UnknownVersion, "99999999999999999999…"},
        {"cut inside the first line", "bigdeal rep", true, Status::CutShort, ""},
        {"cut inside the version", "bigdeal replay 1", true, Status::CutShort, ""},
        {"cut after the first line", "bigdeal replay 1\n", true, Status::CutShort, ""},
        {"cut inside the time", "bigdeal replay 1\ntime 12:0", true, Status::CutShort, ""},
        {"cut before the keys line", good.substr(0, good.size() - 5), true, Status::CutShort, ""},
        {"cut inside the keys line", good.substr(0, good.size() - 1), true, Status::CutShort, ""},
        {"no time", "bigdeal replay 1\ninteractive yes\nkeys\n", true, Status::BadLine,
         "line 2 is not \"time HH:MM:SS.cc\""},
        {"a time that is none", "bigdeal replay 1\ntime 24:00:00.00\ninteractive yes\nkeys\n", true,
         Status::BadLine, "line 2 is not \"time HH:MM:SS.cc\""},
        {"neither yes nor no", "bigdeal replay 1\ntime 12:00:00.00\ninteractive maybe\nkeys\n",
         true, Status::BadLine, "line 3 is not \"interactive yes\" or \"interactive no\""},
        {"keys on the keys line", "bigdeal replay 1\ntime 12:00:00.00\ninteractive no\nkeys a\n",
         true, Status::BadLine, "line 4 is not \"keys\""},
        {"a line too long to be the time",
         "bigdeal replay 1\ntime " + std::string(kLongestHeader, '1'), false, Status::BadLine,
         "line 2 is not \"time HH:MM:SS.cc\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases built from kLongestHeader characters are longer than that and lose their tail
        // here, line feed included. readHeader then has to refuse them without having seen the
        // line's end, although wholeFile is false.
        const std::string bytes = c.bytes.substr(0, kLongestHeader);
        const HeaderReading reading = readHeader(bytes, c.wholeFile);
        EXPECT_EQ(reading.status, c.status);
        EXPECT_EQ(reading.detail, c.detail);
    }
}

TEST(ReplayKeys, EveryKeyTextIsReadBackAsItself) {
    // Every byte a key can give, every scan code a PC keyboard has, and the empty-queue mark
    // between them.
    std::vector<std::string> keys;
    // Starts at 1 because a byte 0 opens a two-byte key. Both 10 and 13 are among these keys and
    // must stay apart: Enter is written as the byte 10, and the line feed key as 0 254.
    for (int code = 1; code < 256; ++code) {
        keys.emplace_back(1, static_cast<char>(code));
    }
    // Ends at 252 because the second bytes 253 to 255 have other uses: 253 for keys no PC keyboard
    // has, 254 for the line feed key, 255 for the empty-queue mark.
    for (int code = 0; code < 253; ++code) {
        keys.push_back(std::string{'\0', static_cast<char>(code)});
    }
    std::string bytes;
    std::vector<std::string> expected;
    for (const std::string& key : keys) {
        bytes += encodeKey(key);
        // With a mark behind each key, pairs must be split from the front: the key 0 0 and its
        // mark give 0 0 0 255, which is read as two entries.
        bytes += emptyQueueMark();
        expected.push_back(key);
        expected.push_back("<empty>");
    }
    EXPECT_EQ(entries(bytes), expected);
}

TEST(ReplayKeys, AreWrittenInTheFormOfAKeyScript) {
    struct Case {
        const char* what;
        std::string keyText;
        std::string bytes;
    };
    // Scan codes 254 and 255 cannot be written as they are, since they would read back as Ctrl+J
    // and as the empty-queue mark. Sharing 0 253 with the lone 0 means that these three do not
    // come back as themselves, which is why the test of every key text leaves them out.
    const Case cases[] = {
        {"a letter", "a", "a"},
        {"an umlaut in code page 437", "\x81", "\x81"},
        {"Enter, as a line feed", "\r", "\n"},
        {"Ctrl+C", "\x03", "\x03"},
        {"a key without a character", std::string("\0M", 2), std::string("\0M", 2)},
        {"Ctrl+Break", std::string("\0\0", 2), std::string("\0\0", 2)},
        {"Ctrl+J, the line feed key", "\n", std::string("\0\xfe", 2)},
        // Keys no PC keyboard has, which the console treats alike, are all written as one.
        {"the lone 0 at the end of a script", std::string(1, '\0'), std::string("\0\xfd", 2)},
        {"scan code 254", std::string("\0\xfe", 2), std::string("\0\xfd", 2)},
        {"scan code 255", std::string("\0\xff", 2), std::string("\0\xfd", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encodeKey(c.keyText), c.bytes);
    }
    // The view needs its length of 2, as the mark's first byte is 0 and would otherwise end it at
    // once.
    EXPECT_EQ(emptyQueueMark(), std::string_view("\0\xff", 2));
}

TEST(ReplayKeys, HandWrittenFormsOfAKeyScriptReadAsItDoes) {
    // CR LF, a lone CR and a lone LF each give one Enter. The CR LF must not become two, or a
    // script with such line ends would answer the next prompt with an empty line.
    EXPECT_EQ(entries("a\r\n1\r2\n"), (std::vector<std::string>{"a", "\r", "1", "\r", "2", "\r"}));
    // A 0 at the very end is read as a key text of one byte, not dropped and not turned into 0
    // 253, the form encodeKey writes for it.
    EXPECT_EQ(entries(std::string("x\0", 2)),
              (std::vector<std::string>{"x", std::string(1, '\0')}));
}

}  // namespace
}  // namespace bigdeal
