/*
 * Two tables and one constant hold the mapping: going to Unicode indexes them, coming back
 * searches them in a straight line. The UTF-8 functions handle one character each, and the two
 * string conversions chain them: decodeUtf8 then unicodeToCp437 one way, cp437ToUnicode then
 * appendUtf8 the other. Bytes survive a trip to UTF-8 and back, but control characters do not
 * survive the opposite trip: U+0001 becomes byte 1, which comes back as U+263A.
 */
#include "pc/Cp437.h"

#include <array>

namespace bigdeal {

namespace {

// The characters of the codes 0 to 31, 127 and 128 to 255; 32 to 126 are ASCII.
constexpr std::array<char32_t, 32> kLowCodes = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kHouse = 0x2302;
constexpr std::array<char32_t, 128> kHighCodes = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) {
    if (code < 32) {
        return kLowCodes[code];
    }
    if (code == 127) {
        return kHouse;
    }
    if (code < 128) {
        return code;
    }
    // The table starts at code 128, so 0x80 reads entry 0, U+00C7, and 0xFF reads entry 127,
    // U+00A0.
    return kHighCodes[code - 128u];
}

// Control characters pass through as they are, so a carriage return stays byte 13, although
// cp437ToUnicode shows that byte as U+266A. Both characters therefore give 13.
std::optional<std::uint8_t> unicodeToCp437(char32_t character) {
    if (character < 128) {
        return static_cast<std::uint8_t>(character);
    }
    for (std::size_t i = 0; i < kHighCodes.size(); ++i) {
        if (kHighCodes[i] == character) {
            return static_cast<std::uint8_t>(128 + i);
        }
    }
    // Entry 0 is U+0000, which the ASCII branch has already answered, so the search starts at 1.
    for (std::size_t i = 1; i < kLowCodes.size(); ++i) {
        if (kLowCodes[i] == character) {
            return static_cast<std::uint8_t>(i);
        }
    }
    if (character == kHouse) {
        return std::uint8_t{127};
    }
    return std::nullopt;
}

// The lead byte carries the length and the top bits, each later byte six more bits under the mark
// 0x80. U+00C7 gives C3 87; U+263A gives E2 98 BA.
std::size_t encodeUtf8(char32_t c, char* out) {
    const auto value = static_cast<std::uint32_t>(c);
    const auto put = [out](std::size_t at, std::uint32_t byte) {
        out[at] = static_cast<char>(byte);
    };
    if (value < 0x80) {
        put(0, value);
        return 1;
    }
    if (value < 0x800) {
        put(0, 0xC0 | (value >> 6));
        put(1, 0x80 | (value & 0x3F));
        return 2;
    }
    if (value < 0x10000) {
        put(0, 0xE0 | (value >> 12));
        put(1, 0x80 | ((value >> 6) & 0x3F));
        put(2, 0x80 | (value & 0x3F));
        return 3;
    }
    put(0, 0xF0 | (value >> 18));
    put(1, 0x80 | ((value >> 12) & 0x3F));
    put(2, 0x80 | ((value >> 6) & 0x3F));
    put(3, 0x80 | (value & 0x3F));
    return 4;
}

void appendUtf8(std::string& out, char32_t c) {
    // Four bytes fit the longest form, and the returned length keeps the unused ones out of the
    // text.
    std::array<char, 4> bytes{};
    out.append(bytes.data(), encodeUtf8(c, bytes.data()));
}

// The caller must pass a `pos` inside the text, since the lead byte is read unchecked. Every path
// moves `pos` on by at least one, which is what lets a loop over the text end.
std::optional<char32_t> decodeUtf8(std::string_view utf8, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(utf8[pos]);
    std::size_t length = 0;
    std::uint32_t value = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
    } else {
        ++pos;
        return std::nullopt;
    }
    // Checked before the loop below, which would otherwise read past the end when a text stops in
    // mid-character.
    if (pos + length > utf8.size()) {
        ++pos;
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(utf8[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence gets its own turn as a
            // lead: C3 41 loses C3 and still yields "A".
            ++pos;
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    // Overlong forms and surrogates are not characters.
    constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    // The smallest value is looked up by sequence length. C1 81 decodes to 0x41, below the 0x80
    // that two bytes must reach, and is refused.
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return std::nullopt;
    }
    pos += length;
    return static_cast<char32_t>(value);
}

std::string utf8ToCp437(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (const auto c = decodeUtf8(utf8, pos)) {
            if (const auto code = unicodeToCp437(*c)) {
                out.push_back(static_cast<char>(*code));
            }
        }
    }
    return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
    std::string out;
    for (const char byte : cp437) {
        appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    }
    return out;
}

}  // namespace bigdeal
