#include "files/RowDeflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bigdeal {

namespace {

/// A code as it goes into the stream: its bits in the order they are written, and how many.
struct Code {
    std::uint32_t bits = 0;
    std::uint32_t length = 0;
};

/// Huffman codes are defined from their first bit on, and the stream is filled from each
/// byte's lowest bit, so a code goes in reversed.
constexpr std::uint32_t reversed(std::uint32_t code, std::uint32_t length) {
    std::uint32_t result = 0;
    for (std::uint32_t bit = 0; bit < length; ++bit) {
        result |= ((code >> bit) & 1U) << (length - 1 - bit);
    }
    return result;
}

/// The fixed code of a literal/length symbol.
constexpr Code fixedCode(std::uint32_t symbol) {
    if (symbol < 144) {
        return {reversed(0x30 + symbol, 8), 8};
    }
    if (symbol < 256) {
        return {reversed(0x190 + symbol - 144, 9), 9};
    }
    if (symbol < 280) {
        return {reversed(symbol - 256, 7), 7};
    }
    return {reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<Code, 256> kLiteralCodes = [] {
    std::array<Code, 256> codes{};
    for (std::uint32_t literal = 0; literal < codes.size(); ++literal) {
        codes[literal] = fixedCode(literal);
    }
    return codes;
}();

constexpr std::size_t kShortestMatch = 3;
constexpr std::size_t kLongestMatch = 258;
constexpr std::size_t kFarthestMatch = 32768;

/// Each match length from 3 to 258 as its symbol's code followed by its extra bits.
constexpr std::array<Code, kLongestMatch + 1> kLengthCodes = [] {
    constexpr std::array<std::uint32_t, 29> kBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr std::array<std::uint32_t, 29> kExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<Code, kLongestMatch + 1> codes{};
    for (std::uint32_t length = kShortestMatch; length <= kLongestMatch; ++length) {
        std::size_t index = kBase.size() - 1;
        while (kBase[index] > length) {
            --index;
        }
        const Code symbol = fixedCode(257 + static_cast<std::uint32_t>(index));
        codes[length] = {symbol.bits | ((length - kBase[index]) << symbol.length),
                         symbol.length + kExtra[index]};
    }
    return codes;
}();

/// A distance from 1 to 32768 as its symbol's five-bit code followed by its extra bits.
Code distanceCode(std::size_t distance) {
    const auto value = static_cast<std::uint32_t>(distance - 1);
    if (value < 4) {
        return {reversed(value, 5), 5};
    }
    // Symbols go in pairs per power of two: the top two bits pick the symbol, the rest are
    // extra bits.
    const std::uint32_t top = 31 - static_cast<std::uint32_t>(__builtin_clz(value));
    const std::uint32_t extraBits = top - 1;
    const std::uint32_t symbol = 2 * top + ((value >> extraBits) & 1U);
    const std::uint32_t extra = value & ((1U << extraBits) - 1);
    return {reversed(symbol, 5) | (extra << 5), 5 + extraBits};
}

/// Fills the stream from each byte's lowest bit, a word at a time into room made ahead: a
/// byte at a time would check the room for every byte.
class BitWriter {
  public:
    explicit BitWriter(std::string& out) : out_(out), at_(out.size()) {}

    /// Room for two codes. It grows as the stream does, so that a short stream touches little
    /// memory.
    void makeRoom() {
        if (out_.size() - at_ < kTwoCodes) {
            grow();
        }
    }

    /// The pending bits stay below 32 between calls, so that any code fits a word with them.
    void put(Code code) {
        pending_ |= static_cast<std::uint64_t>(code.bits) << count_;
        count_ += code.length;
        if (count_ >= 32) {
            std::memcpy(out_.data() + at_, &pending_, sizeof pending_);
            at_ += 4;
            pending_ >>= 32;
            count_ -= 32;
        }
    }

    /// The bits still pending written out, the last byte filled with zeros, and the room
    /// left over given back.
    void finish() {
        makeRoom();
        std::memcpy(out_.data() + at_, &pending_, sizeof pending_);
        out_.resize(at_ + (count_ + 7) / 8);
    }

  private:
    static constexpr std::size_t kTwoCodes = 16;

    /// Kept out of the loop that writes the codes, which checks the room for every match.
    [[gnu::noinline]] void grow() { out_.resize(std::max(2 * out_.size(), at_ + kTwoCodes)); }

    std::string& out_;
    std::size_t at_;
    std::uint64_t pending_ = 0;
    std::uint32_t count_ = 0;
};

/// How many bytes from `at` on repeat those `distance` back, up to the longest match: sixteen
/// at a time where the processor compares vectors, then eight, the first that differs found in
/// the lowest differing byte of their difference.
std::size_t matchLength(std::span<const unsigned char> bytes, std::size_t at,
                        std::size_t distance) {
    static_assert(std::endian::native == std::endian::little);
    const std::size_t limit = std::min(bytes.size() - at, kLongestMatch);
    const unsigned char* here = bytes.data() + at;
    const unsigned char* there = here - distance;
    std::size_t length = 0;
#if defined(__SSE2__)
    for (; length + 16 <= limit; length += 16) {
        const __m128i ahead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(here + length));
        const __m128i back = _mm_loadu_si128(reinterpret_cast<const __m128i*>(there + length));
        const auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(ahead, back)));
        if (equal != 0xFFFFU) {
            return length + static_cast<std::size_t>(std::countr_zero(~equal));
        }
    }
#endif
    for (; length + 8 <= limit; length += 8) {
        std::uint64_t ahead = 0;
        std::uint64_t back = 0;
        std::memcpy(&ahead, here + length, sizeof ahead);
        std::memcpy(&back, there + length, sizeof back);
        if (ahead != back) {
            return length + static_cast<std::size_t>(std::countr_zero(ahead ^ back)) / 8;
        }
    }
    while (length < limit && here[length] == there[length]) {
        ++length;
    }
    return length;
}

/// Whether a match `distance` back starts at `at`: its shortest length repeats. Most bytes of
/// text and lines start none, and this tells so without measuring the match.
bool startsMatch(std::span<const unsigned char> bytes, std::size_t at, std::size_t distance) {
    if (at + kShortestMatch > bytes.size()) {
        return false;
    }
    const unsigned char* here = bytes.data() + at;
    return std::memcmp(here, here - distance, kShortestMatch) == 0;
}

/// What a run of 16-byte groups adds to Adler-32's sums: the bytes' sum, the sum over the
/// groups of the bytes before each, and each group's bytes weighted by how many sums follow
/// them within the group (16 for its first byte, 1 for its last).
struct GroupSums {
    std::uint64_t bytes = 0;
    std::uint64_t before = 0;
    std::uint64_t weighted = 0;
};

constexpr std::size_t kGroup = 16;

GroupSums sumGroups(const unsigned char* next, std::size_t groups) {
    GroupSums sums;
#if defined(__SSE2__)
    // In vector registers until the end: the byte sums in two lanes, by the sum of absolute
    // differences from zero; the weights by 16-bit multiplies that add pairs into 32-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i bytes = zero;
    __m128i before = zero;
    __m128i weighted = zero;
    for (; groups > 0; --groups, next += kGroup) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
        before = _mm_add_epi32(before, bytes);
        bytes = _mm_add_epi32(bytes, _mm_sad_epu8(in, zero));
        weighted =
            _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(in, zero), firstWeights));
        weighted =
            _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(in, zero), lastWeights));
    }
    std::array<std::uint32_t, 4> lanes{};
    const auto total = [&lanes](__m128i vector) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.data()), vector);
        return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
    };
    sums.bytes = total(bytes);
    sums.before = total(before);
    sums.weighted = total(weighted);
#else
    for (; groups > 0; --groups, next += kGroup) {
        sums.before += sums.bytes;
        for (std::size_t i = 0; i < kGroup; ++i) {
            sums.bytes += next[i];
            sums.weighted += (kGroup - i) * next[i];
        }
    }
#endif
    return sums;
}

std::uint32_t adler32(std::span<const unsigned char> bytes) {
    constexpr std::uint32_t kModulus = 65521;
    // Groups between reductions: the most whose sums cannot overflow 32-bit lanes.
    constexpr std::size_t kGroupsPerBlock = 5552 / kGroup;
    std::uint64_t low = 1;
    std::uint64_t high = 0;
    const unsigned char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left >= kGroup) {
        const std::size_t groups = std::min(kGroupsPerBlock, left / kGroup);
        const GroupSums sums = sumGroups(next, groups);
        high = (high + groups * kGroup * low + kGroup * sums.before + sums.weighted) % kModulus;
        low = (low + sums.bytes) % kModulus;
        next += groups * kGroup;
        left -= groups * kGroup;
    }
    for (; left > 0; --left, ++next) {
        low += *next;
        high += low;
    }
    return static_cast<std::uint32_t>(((high % kModulus) << 16) | (low % kModulus));
}

}  // namespace

void appendRowDeflated(std::span<const unsigned char> bytes, std::size_t rowBytes,
                       std::string& out) {
    static_assert(std::endian::native == std::endian::little);
    // Deflate with a 32 KB window and no dictionary, at the fastest level.
    out.push_back(static_cast<char>(0x78));
    out.push_back(static_cast<char>(0x01));
    BitWriter writer(out);
    writer.makeRoom();
    // The last block, with the fixed codes.
    writer.put({0b011, 3});
    const bool rowsReach = rowBytes > 0 && rowBytes <= kFarthestMatch;
    const Code run = distanceCode(1);
    const Code row = rowsReach ? distanceCode(rowBytes) : Code{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        writer.makeRoom();
        const std::size_t runLength =
            at >= 1 && startsMatch(bytes, at, 1) ? matchLength(bytes, at, 1) : 0;
        // A run as long as a match can be is taken: no match one row back could be longer.
        const bool runIsLongest = runLength == std::min(bytes.size() - at, kLongestMatch);
        const std::size_t rowLength =
            !runIsLongest && rowsReach && at >= rowBytes && startsMatch(bytes, at, rowBytes)
                ? matchLength(bytes, at, rowBytes)
                : 0;
        const std::size_t length = std::max(runLength, rowLength);
        if (length < kShortestMatch) {
            writer.put(kLiteralCodes[bytes[at]]);
            ++at;
            continue;
        }
        writer.put(kLengthCodes[length]);
        writer.put(rowLength > runLength ? row : run);
        at += length;
    }
    writer.makeRoom();
    writer.put(fixedCode(256));
    writer.finish();
    const std::uint32_t check = adler32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((check >> shift) & 0xFF));
    }
}

}  // namespace bigdeal
