#include "keys/PcKeyboard.h"

#include <array>
#include <optional>

#include "console/Cp437.h"

namespace bigdeal {

namespace {

/// The key text of a key without a character.
std::string scanKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

/// The key text of a key with a character.
std::string byteKey(int code) {
    return std::string(1, static_cast<char>(code));
}

/// The scan codes of F1 to F12: alone, with Shift, with Ctrl, with Alt.
struct FunctionKey {
    std::string_view name;
    int plain;
    int withShift;
    int withCtrl;
    int withAlt;
};

constexpr std::array<FunctionKey, 12> functionKeys{{
    {"F1", 59, 84, 94, 104},
    {"F2", 60, 85, 95, 105},
    {"F3", 61, 86, 96, 106},
    {"F4", 62, 87, 97, 107},
    {"F5", 63, 88, 98, 108},
    {"F6", 64, 89, 99, 109},
    {"F7", 65, 90, 100, 110},
    {"F8", 66, 91, 101, 111},
    {"F9", 67, 92, 102, 112},
    {"F10", 68, 93, 103, 113},
    {"F11", 133, 135, 137, 139},
    {"F12", 134, 136, 138, 140},
}};

/// A cursor-block key: its scan code alone and with Ctrl (Shift and Alt change nothing).
struct NavigationKey {
    std::string_view name;
    int plain;
    int withCtrl;
};

constexpr std::array<NavigationKey, 10> navigationKeys{{
    {"Home", 71, 119},
    {"ArrowUp", 72, 72},
    {"PageUp", 73, 132},
    {"ArrowLeft", 75, 115},
    {"ArrowRight", 77, 116},
    {"End", 79, 117},
    {"ArrowDown", 80, 80},
    {"PageDown", 81, 118},
    {"Insert", 82, 82},
    {"Delete", 83, 83},
}};

/// The PC scan codes of the letter keys, a to z, for Alt+letter.
constexpr std::array<int, 26> letterScanCodes{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

std::optional<std::string> namedKeyText(std::string_view key, const KeyModifiers& m) {
    for (const FunctionKey& function : functionKeys) {
        if (function.name == key) {
            return scanKey(m.alt     ? function.withAlt
                           : m.ctrl  ? function.withCtrl
                           : m.shift ? function.withShift
                                     : function.plain);
        }
    }
    for (const NavigationKey& navigation : navigationKeys) {
        if (navigation.name == key) {
            return scanKey(m.ctrl ? navigation.withCtrl : navigation.plain);
        }
    }
    if (key == "Enter") {
        return byteKey(m.ctrl ? 10 : 13);
    }
    if (key == "Backspace") {
        return byteKey(m.ctrl ? 127 : 8);
    }
    if (key == "Tab") {
        return m.shift ? scanKey(15) : byteKey(9);
    }
    if (key == "Escape") {
        return byteKey(27);
    }
    // Ctrl+Break: browsers call the Pause key "Cancel" while Ctrl is held.
    if (key == "Cancel" || (m.ctrl && (key == "Pause" || key == "ScrollLock"))) {
        return scanKey(0);
    }
    return std::nullopt;
}

/// Ctrl or Alt with a character: Alt+letter and Alt+digit give scan codes, Ctrl+letter the
/// control codes 1 to 26 and Ctrl with a few punctuation keys the codes 27 to 31.
std::string combinationText(char32_t character, const KeyModifiers& m) {
    if ((character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z')) {
        const auto index = static_cast<std::size_t>(character | 0x20) - 'a';
        if (m.alt) {
            return scanKey(letterScanCodes[index]);
        }
        return byteKey(static_cast<int>(index) + 1);
    }
    if (m.alt) {
        if (character >= U'1' && character <= U'9') {
            return scanKey(120 + static_cast<int>(character - U'1'));
        }
        switch (character) {
            case U'0':
                return scanKey(129);
            case U'-':
                return scanKey(130);
            case U'=':
                return scanKey(131);
            default:
                break;
        }
    }
    if (m.ctrl) {
        switch (character) {
            case U'2':
                // Ctrl+2 (Ctrl+@) types the byte 0, which the PC gives as a key without a
                // character, the scan code of the key marked 2.
                return scanKey(3);
            case U'[':
                return byteKey(27);
            case U'\\':
                return byteKey(28);
            case U']':
                return byteKey(29);
            case U'6':
                return byteKey(30);
            case U'-':
                return byteKey(31);
            default:
                break;
        }
    }
    return {};
}

/// The one character that `key` holds; nullopt for a name or a malformed text.
std::optional<char32_t> singleCharacter(std::string_view key) {
    if (key.empty()) {
        return std::nullopt;
    }
    std::size_t pos = 0;
    const std::optional<char32_t> character = decodeUtf8(key, pos);
    if (!character || pos != key.size()) {
        return std::nullopt;
    }
    return character;
}

}  // namespace

std::string pcKeyText(std::string_view key, KeyModifiers modifiers) {
    if (std::optional<std::string> text = namedKeyText(key, modifiers)) {
        return *text;
    }
    const std::optional<char32_t> character = singleCharacter(key);
    if (!character) {
        return {};
    }
    if (modifiers.ctrl || modifiers.alt) {
        return combinationText(*character, modifiers);
    }
    const std::optional<std::uint8_t> code = unicodeToCp437(*character);
    return code ? byteKey(*code) : std::string{};
}

}  // namespace bigdeal
