// Arbitrary terminal bytes in reads split anywhere, with quiet spells between some of them: the
// keys are the same as when the bytes between two quiet spells come in one read. A quiet spell
// is part of what the terminal sent (it decides a lone Esc), so both decodings have it at the
// same byte; a read boundary without one must change nothing. The reads are taken as the
// terminal host takes them: the keys after every read, the quiet time only while bytes are
// held back, so a quiet spell with nothing held back must change nothing either. Every key is
// a key text: one byte other than 0, or 0 and a scan code other than 0.
//
// The input is the bytes, with 0xFF as a mark: 0xFF 'T' a quiet spell, 0xFF 'R' the end of a
// read, 0xFF 0xFF the byte 0xFF; 0xFF before anything else is the byte 0xFF alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/KeyDecoder.h"
#include "common/Require.h"

namespace {

using bigdeal::TerminalKeyDecoder;
using bigdeal::fuzzing::require;
using Keys = std::vector<std::string>;

constexpr unsigned char kMark = 0xFF;

/// One read of the terminal, and whether the terminal then stays quiet.
struct Read {
    std::string bytes;
    bool quietAfter = false;
};

std::vector<Read> readsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<Read> reads(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == kMark && i + 1 < size) {
            if (data[i + 1] == 'T' || data[i + 1] == 'R') {
                reads.back().quietAfter = data[i + 1] == 'T';
                reads.emplace_back();
                ++i;
                continue;
            }
            if (data[i + 1] == kMark) {
                ++i;
            }
        }
        reads.back().bytes += static_cast<char>(data[i]);
    }
    return reads;
}

void takeKeys(TerminalKeyDecoder& decoder, Keys& keys) {
    while (decoder.hasKey()) {
        std::string key = decoder.takeKey();
        require((key.size() == 1 && key[0] != '\0') ||
                (key.size() == 2 && key[0] == '\0' && key[1] != '\0'));
        keys.push_back(std::move(key));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Read> reads = readsOf(data, size);

    TerminalKeyDecoder split;
    Keys splitKeys;
    TerminalKeyDecoder whole;
    std::string wholeRead;
    Keys wholeKeys;
    for (const Read& read : reads) {
        split.feed(read.bytes);
        takeKeys(split, splitKeys);
        wholeRead += read.bytes;
        if (!read.quietAfter) {
            continue;
        }
        if (split.isHoldingBack()) {
            split.timeout();
            takeKeys(split, splitKeys);
        }
        whole.feed(wholeRead);
        wholeRead.clear();
        whole.timeout();
        takeKeys(whole, wholeKeys);
        require(!split.isHoldingBack() && !whole.isHoldingBack());
        require(splitKeys == wholeKeys);
    }
    whole.feed(wholeRead);
    takeKeys(whole, wholeKeys);
    require(splitKeys == wholeKeys);
    require(split.isHoldingBack() == whole.isHoldingBack());

    // The terminal goes quiet at the end.
    split.timeout();
    takeKeys(split, splitKeys);
    whole.timeout();
    takeKeys(whole, wholeKeys);
    require(splitKeys == wholeKeys);
    return 0;
}
