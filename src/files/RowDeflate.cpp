#include "files/RowDeflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

constexpr std::array<Code, 256> literalCodes = [] {
    std::array<Code, 256> codes{};
    for (std::uint32_t literal = 0; literal < codes.size(); ++literal) {
        codes[literal] = fixedCode(literal);
    }
    return codes;
}();

constexpr std::size_t shortestMatch = 3;
constexpr std::size_t longestMatch = 258;
constexpr std::size_t farthestMatch = 32768;

/// Each match length from 3 to 258 as its symbol's code followed by its extra bits.
constexpr std::array<Code, longestMatch + 1> lengthCodes = [] {
    constexpr std::array<std::uint32_t, 29> base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                    15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                    67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr std::array<std::uint32_t, 29> extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<Code, longestMatch + 1> codes{};
    for (std::uint32_t length = shortestMatch; length <= longestMatch; ++length) {
        std::size_t index = base.size() - 1;
        while (base[index] > length) {
            --index;
        }
        const Code symbol = fixedCode(257 + static_cast<std::uint32_t>(index));
        codes[length] = {symbol.bits | ((length - base[index]) << symbol.length),
                         symbol.length + extra[index]};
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

/// Fills the stream from each byte's lowest bit.
class BitWriter {
  public:
    explicit BitWriter(std::string& out) : out_(out) {}

    void put(Code code) {
        pending_ |= static_cast<std::uint64_t>(code.bits) << count_;
        count_ += code.length;
        while (count_ >= 8) {
            out_.push_back(static_cast<char>(pending_ & 0xFF));
            pending_ >>= 8;
            count_ -= 8;
        }
    }

    void finishByte() {
        if (count_ > 0) {
            out_.push_back(static_cast<char>(pending_ & 0xFF));
        }
        pending_ = 0;
        count_ = 0;
    }

  private:
    std::string& out_;
    std::uint64_t pending_ = 0;
    std::uint32_t count_ = 0;
};

/// How many bytes from `at` on repeat those `distance` back, up to the longest match: eight at a
/// time, the first that differs found in the lowest differing byte of their difference.
std::size_t matchLength(std::span<const unsigned char> bytes, std::size_t at,
                        std::size_t distance) {
    static_assert(std::endian::native == std::endian::little);
    const std::size_t limit = std::min(bytes.size() - at, longestMatch);
    const unsigned char* here = bytes.data() + at;
    const unsigned char* there = here - distance;
    std::size_t length = 0;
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

std::uint32_t adler32(std::span<const unsigned char> bytes) {
    constexpr std::uint32_t modulus = 65521;
    // Sums over a group at once, which the compiler does in vector registers: a group's bytes
    // add to the low sum, and to the high sum each as often as sums follow it in the group.
    // Sixteen bytes keep both sums within 16 bits, the lanes that plain SSE2 multiplies; the
    // weights come from a table, which keeps the loop one that the compiler vectorizes.
    constexpr std::size_t group = 16;
    constexpr std::array<std::uint16_t, group> weights = [] {
        std::array<std::uint16_t, group> table{};
        for (std::size_t i = 0; i < group; ++i) {
            table[i] = static_cast<std::uint16_t>(group - i);
        }
        return table;
    }();
    // Groups between reductions: the most whose sums cannot overflow.
    constexpr std::size_t groupsPerBlock = 5552 / group;
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    const unsigned char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left >= group) {
        for (std::size_t groups = std::min(groupsPerBlock, left / group); groups > 0; --groups) {
            std::uint16_t sum = 0;
            std::uint16_t weighted = 0;
            for (std::size_t i = 0; i < group; ++i) {
                sum = static_cast<std::uint16_t>(sum + next[i]);
                weighted = static_cast<std::uint16_t>(weighted + weights[i] * next[i]);
            }
            high += static_cast<std::uint32_t>(group) * low + weighted;
            low += sum;
            next += group;
            left -= group;
        }
        low %= modulus;
        high %= modulus;
    }
    for (; left > 0; --left, ++next) {
        low += *next;
        high += low;
    }
    return ((high % modulus) << 16) | (low % modulus);
}

}  // namespace

void appendRowDeflated(std::span<const unsigned char> bytes, std::size_t rowBytes,
                       std::string& out) {
    // Deflate with a 32 KB window and no dictionary, at the fastest level.
    out.push_back(static_cast<char>(0x78));
    out.push_back(static_cast<char>(0x01));
    BitWriter writer(out);
    // The last block, with the fixed codes.
    writer.put({0b011, 3});
    const bool rowsReach = rowBytes > 0 && rowBytes <= farthestMatch;
    const Code run = distanceCode(1);
    const Code row = rowsReach ? distanceCode(rowBytes) : Code{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t runLength = at >= 1 ? matchLength(bytes, at, 1) : 0;
        const std::size_t rowLength =
            rowsReach && at >= rowBytes ? matchLength(bytes, at, rowBytes) : 0;
        const std::size_t length = std::max(runLength, rowLength);
        if (length < shortestMatch) {
            writer.put(literalCodes[bytes[at]]);
            ++at;
            continue;
        }
        writer.put(lengthCodes[length]);
        writer.put(rowLength > runLength ? row : run);
        at += length;
    }
    writer.put(fixedCode(256));
    writer.finishByte();
    const std::uint32_t check = adler32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((check >> shift) & 0xFF));
    }
}

}  // namespace bigdeal
