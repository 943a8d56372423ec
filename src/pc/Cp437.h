// Code page 437, the character set of the machine: every text of the game is a byte string in
// it. Conversions to and from Unicode for keyboards, terminals and dumps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bigdeal {

/// The character that code page 437 shows for the byte; 1 to 31 and 127 give their graphic
/// symbols (☺ … ▼, ⌂), 0 gives U+0000.
char32_t cp437ToUnicode(std::uint8_t code);

/// The byte of the character in code page 437; ASCII maps to itself. nullopt when the code
/// page has no such character.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

/// Converts UTF-8 to code page 437, dropping characters that the code page lacks and
/// malformed bytes.
std::string utf8ToCp437(std::string_view utf8);

/// Converts code page 437 to UTF-8, control codes shown as their graphic symbols.
std::string cp437ToUtf8(std::string_view cp437);

/// Appends the UTF-8 form of one character.
void appendUtf8(std::string& out, char32_t character);
/// The same bytes written to `out`, which has room for four; how many.
std::size_t encodeUtf8(char32_t character, char* out);

/// Decodes one UTF-8 character at `pos` and moves `pos` past it; nullopt (and `pos` moved by
/// one byte) for a malformed or incomplete sequence.
std::optional<char32_t> decodeUtf8(std::string_view utf8, std::size_t& pos);

}  // namespace bigdeal
