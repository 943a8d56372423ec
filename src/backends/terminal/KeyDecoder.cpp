#include "backends/terminal/KeyDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "pc/Cp437.h"
#include "pc/PcKeyboard.h"

namespace bigdeal {

namespace {

constexpr char kEsc = '\x1b';
/// A sequence longer than this is no key of any terminal; it is dropped rather than held.
constexpr std::size_t kLongestSequence = 32;

/// The modifier bits of xterm's `;m` parameter (m − 1).
constexpr unsigned kShift = 1;
constexpr unsigned kAlt = 2;
constexpr unsigned kCtrl = 4;
constexpr unsigned kMeta = 8;

/// A key as the PC keyboard map names it ("ArrowUp", "F1", "a"), with the xterm modifier
/// bits held with it. The map then gives its key text, as it does for the window and the page.
struct NamedKey {
    std::string_view name;
    unsigned modifiers = 0;
};

/// The key text of a named key; empty when the PC keyboard has no such key.
std::string pcKey(NamedKey key) {
    return pcKeyText(key.name, KeyModifiers{.shift = (key.modifiers & kShift) != 0,
                                            .ctrl = (key.modifiers & kCtrl) != 0,
                                            .alt = (key.modifiers & (kAlt | kMeta)) != 0});
}

constexpr std::array<std::string_view, 12> kFunctionKeyNames = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

/// F1 to F12 by number.
std::string_view functionKeyName(int number) {
    return kFunctionKeyNames[static_cast<std::size_t>(number - 1)];
}

/// What decoding the start of the pending bytes gave.
struct Step {
    bool complete = true;  ///< false: more bytes are needed to decide
    std::size_t consumed = 0;
    std::optional<std::string> key;  ///< nullopt: the bytes were dropped
};

constexpr Step needMore() {
    return Step{false, 0, std::nullopt};
}
Step dropped(std::size_t consumed) {
    return Step{true, consumed, std::nullopt};
}
Step keyOf(std::size_t consumed, std::string key) {
    return Step{true, consumed, std::move(key)};
}

/// The numbers of a parameter string "p1;p2;…"; an empty parameter is 0.
std::optional<std::array<int, 2>> firstTwoParameters(std::string_view parameters) {
    std::array<int, 2> numbers = {0, 0};
    std::size_t index = 0;
    for (const char c : parameters) {
        if (c == ';') {
            ++index;
        } else if (c >= '0' && c <= '9') {
            if (index < numbers.size()) {
                numbers[index] = numbers[index] * 10 + (c - '0');
                if (numbers[index] > 999) {
                    return std::nullopt;
                }
            }
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

/// The modifier bits of an xterm modifier parameter; 0 and 1 mean none.
unsigned modifierBits(int parameter) {
    return parameter > 1 ? static_cast<unsigned>(parameter - 1) : 0u;
}

/// The key of a final letter that xterm sends after CSI or SS3: arrows, Home, End, F1–F4;
/// empty for another letter.
std::string_view letterKeyName(char final) {
    switch (final) {
        case 'A':
            return "ArrowUp";
        case 'B':
            return "ArrowDown";
        case 'C':
            return "ArrowRight";
        case 'D':
            return "ArrowLeft";
        case 'H':
            return "Home";
        case 'F':
            return "End";
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return functionKeyName(final - 'P' + 1);
        default:
            return {};
    }
}

/// The key of a VT220 number key, CSI n ~ (and rxvt's ^ $ @ forms), with the modifiers the
/// number itself implies; nullopt for a number no key sends.
std::optional<NamedKey> numberKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return NamedKey{"Home"};
        case 2:
            return NamedKey{"Insert"};
        case 3:
            return NamedKey{"Delete"};
        case 4:
        case 8:
            return NamedKey{"End"};
        case 5:
            return NamedKey{"PageUp"};
        case 6:
            return NamedKey{"PageDown"};
        default:
            break;
    }
    // F1–F5 are 11–15, F6–F10 17–21, F11 and F12 23 and 24; rxvt and the Linux console send
    // Shift+F3 to Shift+F10 as 25, 26, 28, 29, 31–34.
    constexpr std::array<int, 35> kFunctionOf = {
        0, 0, 0, 0,  0, 0,  0,  0,  0,  0, 0,  1,  2, 3,  4,  5,  0,  6,
        7, 8, 9, 10, 0, 11, 12, 13, 14, 0, 15, 16, 0, 17, 18, 19, 20,
    };
    if (number < 0 || number >= static_cast<int>(kFunctionOf.size())) {
        return std::nullopt;
    }
    const int function = kFunctionOf[static_cast<std::size_t>(number)];
    if (function == 0) {
        return std::nullopt;
    }
    if (function > 12) {
        return NamedKey{functionKeyName(function - 10), kShift};
    }
    return NamedKey{functionKeyName(function)};
}

/// The key text of a sequence's key with the modifiers it was sent with; nullopt when the
/// sequence names no key or the PC keyboard has none like it.
std::optional<std::string> keyTextOf(std::optional<NamedKey> key, unsigned modifiers) {
    if (!key || key->name.empty()) {
        return std::nullopt;
    }
    std::string text = pcKey({key->name, key->modifiers | modifiers});
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

/// The key of a final letter with the modifiers it was sent with.
std::optional<std::string> letterKey(char final, unsigned modifiers) {
    return keyTextOf(NamedKey{letterKeyName(final)}, modifiers);
}

/// CSI: Esc [ (or Esc Esc [ with `extraModifiers` Alt), parameters, final byte; `start` is
/// the index after the '['.
Step decodeCsi(std::string_view bytes, std::size_t start, bool quiet, unsigned extraModifiers) {
    if (start >= bytes.size()) {
        return quiet ? dropped(bytes.size()) : needMore();
    }
    // The Linux console's F1–F5: Esc [ [ A to Esc [ [ E.
    if (bytes[start] == '[') {
        if (start + 1 >= bytes.size()) {
            return quiet ? dropped(bytes.size()) : needMore();
        }
        const char letter = bytes[start + 1];
        if (letter >= 'A' && letter <= 'E') {
            return keyOf(start + 2, pcKey({functionKeyName(letter - 'A' + 1), extraModifiers}));
        }
        return dropped(start + 2);
    }
    std::size_t at = start;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // '$' is rxvt's Shift mark after a number key, in the place of a final byte.
        if (byte == '$' || (byte >= 0x40 && byte <= 0x7E)) {
            break;
        }
        if (byte < 0x20 || byte > 0x3F) {
            // Not part of any sequence: what came before it is dropped, it is decoded anew.
            return dropped(at);
        }
        ++at;
        if (at - start > kLongestSequence) {
            return dropped(at);
        }
    }
    if (at >= bytes.size()) {
        return quiet ? dropped(bytes.size()) : needMore();
    }
    const char final = bytes[at];
    const std::size_t consumed = at + 1;
    const std::string_view parameterText = bytes.substr(start, at - start);
    const auto parameters = firstTwoParameters(parameterText);
    if (!parameters) {
        return dropped(consumed);
    }
    const int first = (*parameters)[0];
    const unsigned modifiers = modifierBits((*parameters)[1]) | extraModifiers;
    std::optional<std::string> key;
    switch (final) {
        case '~':
            key = keyTextOf(numberKey(first), modifiers);
            break;
        case '^':
            key = keyTextOf(numberKey(first), modifiers | kCtrl);
            break;
        case '$':
            key = keyTextOf(numberKey(first), modifiers | kShift);
            break;
        case '@':
            key = keyTextOf(numberKey(first), modifiers | kCtrl | kShift);
            break;
        case 'Z':
            key = pcKey({"Tab", kShift});
            break;
        case 'h':
            // st sends Insert, outside the keypad's transmit mode, as the sequence that sets
            // insert mode.
            if (parameterText == "4") {
                key = keyTextOf(NamedKey{"Insert"}, modifiers);
            }
            break;
        case 'P':
            // st's Delete is the sequence that deletes a character; F1 comes with parameters
            // in this form.
            key = parameterText.empty() ? keyTextOf(NamedKey{"Delete"}, modifiers)
                                        : letterKey(final, modifiers);
            break;
        case 'a':
        case 'b':
        case 'c':
        case 'd':
            // rxvt's Shift+arrows; Shift does not change an arrow key on the PC.
            key = letterKey(static_cast<char>(final - 'a' + 'A'), modifiers);
            break;
        default:
            key = letterKey(final, modifiers);
            break;
    }
    return key ? keyOf(consumed, *key) : dropped(consumed);
}

/// SS3: Esc O, optional parameters, a final letter; `start` is the index after the 'O'. A
/// lone Esc O is Alt+O.
Step decodeSs3(std::string_view bytes, std::size_t start, bool quiet, unsigned extraModifiers) {
    const auto altO = [&] { return keyOf(start, pcKey({"o", kAlt})); };
    std::size_t at = start;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) {
        ++at;
        if (at - start > kLongestSequence) {
            return dropped(at);
        }
    }
    if (at >= bytes.size()) {
        if (!quiet) {
            return needMore();
        }
        return at == start && extraModifiers == 0 ? altO() : dropped(bytes.size());
    }
    const auto final = static_cast<unsigned char>(bytes[at]);
    if (final < 0x40 || final > 0x7E) {
        return at == start && extraModifiers == 0 ? altO() : dropped(at);
    }
    const std::size_t consumed = at + 1;
    const auto parameters = firstTwoParameters(bytes.substr(start, at - start));
    if (!parameters) {
        return dropped(consumed);
    }
    // Older terminals put the modifier alone in front of the letter: Esc O 5 A.
    const bool oneParameter = bytes.substr(start, at - start).find(';') == std::string_view::npos;
    const unsigned modifiers =
        modifierBits(oneParameter ? (*parameters)[0] : (*parameters)[1]) | extraModifiers;
    std::optional<std::string> key;
    if (final >= 'a' && final <= 'd') {
        // rxvt's Ctrl+arrows.
        key = letterKey(static_cast<char>(final - 'a' + 'A'), modifiers | kCtrl);
    } else {
        key = letterKey(static_cast<char>(final), modifiers);
    }
    return key ? keyOf(consumed, *key) : dropped(consumed);
}

/// The length of the UTF-8 sequence that begins with `lead`; 0 when it begins none.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

/// True when the bytes from `start` are continuation bytes so far.
bool continuesUtf8(std::string_view bytes, std::size_t start) {
    for (std::size_t i = start; i < bytes.size(); ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
            return false;
        }
    }
    return true;
}

/// A UTF-8 character at `start`, converted to code page 437 or dropped when the code page
/// lacks it.
Step decodeCharacter(std::string_view bytes, std::size_t start, bool quiet) {
    const std::size_t length = utf8Length(static_cast<unsigned char>(bytes[start]));
    if (length == 0) {
        return dropped(start + 1);
    }
    if (bytes.size() - start < length) {
        if (!continuesUtf8(bytes, start + 1)) {
            return dropped(start + 1);
        }
        return quiet ? dropped(bytes.size()) : needMore();
    }
    std::size_t pos = start;
    const auto character = decodeUtf8(bytes.substr(0, start + length), pos);
    if (!character) {
        return dropped(pos);
    }
    const auto code = unicodeToCp437(*character);
    if (!code) {
        return dropped(pos);
    }
    return keyOf(pos, std::string(1, static_cast<char>(*code)));
}

/// Esc and what follows it: a sequence, Alt with a key, or the Esc key alone.
Step decodeEscape(std::string_view bytes, bool quiet) {
    if (bytes.size() < 2) {
        return quiet ? keyOf(1, "\x1b") : needMore();
    }
    const auto next = static_cast<unsigned char>(bytes[1]);
    if (next == '[') {
        return decodeCsi(bytes, 2, quiet, 0);
    }
    if (next == 'O') {
        return decodeSs3(bytes, 2, quiet, 0);
    }
    if (next == kEsc) {
        // Esc before a sequence is Alt with that key; otherwise the first Esc is Esc.
        if (bytes.size() < 3) {
            return quiet ? keyOf(1, "\x1b") : needMore();
        }
        if (bytes[2] == '[') {
            return decodeCsi(bytes, 3, quiet, kAlt);
        }
        if (bytes[2] == 'O') {
            return decodeSs3(bytes, 3, quiet, kAlt);
        }
        return keyOf(1, "\x1b");
    }
    if (next == 0x7F || next == 0x08) {
        return keyOf(2, pcKey({"Backspace", kAlt}));
    }
    if (next < 0x80) {
        // Alt with a character key: its own scan code for a letter, a digit, '-' and '=',
        // nothing for the others.
        const char character = bytes[1];
        std::string key = pcKey({std::string_view(&character, 1), kAlt});
        return key.empty() ? dropped(2) : keyOf(2, std::move(key));
    }
    // Alt with a character the PC has no Alt code for: the whole character is dropped.
    const Step character = decodeCharacter(bytes, 1, quiet);
    return character.complete ? dropped(character.consumed) : character;
}

/// Decodes the key at the start of `bytes`.
Step decodeStep(std::string_view bytes, bool quiet) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == kEsc) {
        return decodeEscape(bytes, quiet);
    }
    if (first == 0) {
        return keyOf(1, pcKey({"2", kCtrl}));  // Ctrl+@, the key marked 2 on the PC
    }
    if (first == 0x7F || first == 0x08) {
        return keyOf(1, pcKey({"Backspace"}));
    }
    if (first < 0x80) {
        return keyOf(1, std::string(1, static_cast<char>(first)));
    }
    return decodeCharacter(bytes, 0, quiet);
}

}  // namespace

void TerminalKeyDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
    decode(false);
}

void TerminalKeyDecoder::timeout() {
    decode(true);
    replies_.timeout();
}

std::string TerminalKeyDecoder::takeKey() {
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void TerminalKeyDecoder::clear() {
    pending_.clear();
    keys_.clear();
    replies_.clear();
}

void TerminalKeyDecoder::decode(bool quiet) {
    std::size_t at = 0;
    while (at < pending_.size()) {
        const std::string_view rest = std::string_view(pending_).substr(at);
        const ReplyReader::Outcome reply = replies_.read(rest, quiet);
        if (reply.kind == ReplyReader::Outcome::Kind::NeedMore) {
            break;
        }
        if (reply.kind == ReplyReader::Outcome::Kind::Consumed) {
            at += reply.consumed;
            if (reply.consumed == 0 && replies_.insideString()) {
                break;
            }
            // A string cut short by a sequence leaves that sequence to be read anew, as a
            // reply first, so that it reads the same however the terminal's reads split it.
            continue;
        }
        const Step step = decodeStep(rest, quiet);
        if (!step.complete) {
            break;
        }
        if (step.key) {
            keys_.push_back(*step.key);
        }
        at += step.consumed;
    }
    pending_.erase(0, at);
}

}  // namespace bigdeal
