/*
 * Turns text into a quoted form for messages, taking it from the front one character at a time. A
 * UTF-8 character that passes the check is copied whole; otherwise just its first byte is escaped
 * and checking resumes at the next byte. Both public functions share this loop and differ only in
 * their limit.
 */
#include "files/QuotedText.h"

#include <array>

namespace bigdeal {

namespace {

/// The length of the UTF-8 character at the start of `text`, a character no terminal takes
/// as a control; 0 when it starts with anything else.
std::size_t printableCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) {
        return 0;
    }
    // The mask keeps the lead byte's payload bits: for length 3 it is 0x0F, so 0xE2 gives 2.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // The smallest code that needs each length, so overlong forms fail: 0xE0 0x80 0x80 decodes to
    // 0, below 0x800.
    constexpr std::array<char32_t, 5> kFirstOfLength = {0, 0, 0x80, 0x800, 0x10000};
    const bool wellFormed =
        code >= kFirstOfLength[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    // U+0080 to U+009F are the C1 controls.
    return wellFormed && code >= 0xA0 ? length : 0;
}

void appendEscaped(unsigned char byte, std::string& out) {
    switch (byte) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    constexpr std::string_view kHex = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

std::string inQuotesUpTo(std::string_view text, std::size_t characters) {
    std::string out = "\"";
    std::size_t shown = 0;
    while (!text.empty() && shown < characters) {
        const std::size_t length = printableCharacterLength(text);
        if (length == 0) {
            appendEscaped(static_cast<unsigned char>(text.front()), out);
            text.remove_prefix(1);
        } else {
            if (text.front() == '"' || text.front() == '\\') {
                out += '\\';
            }
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
        // An escaped byte counts as one towards the limit, however long its escape is.
        ++shown;
    }
    out += '"';
    // Text remains here only if the limit ended the loop.
    if (!text.empty()) {
        out += "...";
    }
    return out;
}

}  // namespace

std::string inQuotes(std::string_view text) {
    // A text has at most as many characters as bytes, so this limit never cuts it.
    return inQuotesUpTo(text, text.size());
}

std::string startInQuotes(std::string_view text) {
    return inQuotesUpTo(text, kShownCharacters);
}

}  // namespace bigdeal
