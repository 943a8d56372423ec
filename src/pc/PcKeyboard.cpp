#include "pc/PcKeyboard.h"

#include <array>
#include <optional>

#include "pc/Cp437.h"
#include "pc/ScanCodes.h"

namespace bigdeal {

namespace {

/// The key text of a key with a character.
std::string byteKey(int code) {
    return std::string(1, static_cast<char>(code));
}

/// The scan codes of F1 to F12: alone, with Shift, with Ctrl, with Alt.
struct FunctionKey {
    std::string_view name;
    ScanCode plain;
    ScanCode withShift;
    ScanCode withCtrl;
    ScanCode withAlt;
};

constexpr std::array<FunctionKey, 12> kFunctionKeys{{
    {"F1", ScanCode::F1, ScanCode::ShiftF1, ScanCode::CtrlF1, ScanCode::AltF1},
    {"F2", ScanCode::F2, ScanCode::ShiftF2, ScanCode::CtrlF2, ScanCode::AltF2},
    {"F3", ScanCode::F3, ScanCode::ShiftF3, ScanCode::CtrlF3, ScanCode::AltF3},
    {"F4", ScanCode::F4, ScanCode::ShiftF4, ScanCode::CtrlF4, ScanCode::AltF4},
    {"F5", ScanCode::F5, ScanCode::ShiftF5, ScanCode::CtrlF5, ScanCode::AltF5},
    {"F6", ScanCode::F6, ScanCode::ShiftF6, ScanCode::CtrlF6, ScanCode::AltF6},
    {"F7", ScanCode::F7, ScanCode::ShiftF7, ScanCode::CtrlF7, ScanCode::AltF7},
    {"F8", ScanCode::F8, ScanCode::ShiftF8, ScanCode::CtrlF8, ScanCode::AltF8},
    {"F9", ScanCode::F9, ScanCode::ShiftF9, ScanCode::CtrlF9, ScanCode::AltF9},
    {"F10", ScanCode::F10, ScanCode::ShiftF10, ScanCode::CtrlF10, ScanCode::AltF10},
    {"F11", ScanCode::F11, ScanCode::ShiftF11, ScanCode::CtrlF11, ScanCode::AltF11},
    {"F12", ScanCode::F12, ScanCode::ShiftF12, ScanCode::CtrlF12, ScanCode::AltF12},
}};

/// A cursor-block key: its scan code alone and with Ctrl (Shift and Alt change nothing).
struct NavigationKey {
    std::string_view name;
    ScanCode plain;
    ScanCode withCtrl;
};

constexpr std::array<NavigationKey, 10> kNavigationKeys{{
    {"Home", ScanCode::Home, ScanCode::CtrlHome},
    {"ArrowUp", ScanCode::Up, ScanCode::Up},
    {"PageUp", ScanCode::PageUp, ScanCode::CtrlPageUp},
    {"ArrowLeft", ScanCode::Left, ScanCode::CtrlLeft},
    {"ArrowRight", ScanCode::Right, ScanCode::CtrlRight},
    {"End", ScanCode::End, ScanCode::CtrlEnd},
    {"ArrowDown", ScanCode::Down, ScanCode::Down},
    {"PageDown", ScanCode::PageDown, ScanCode::CtrlPageDown},
    {"Insert", ScanCode::Insert, ScanCode::Insert},
    {"Delete", ScanCode::Delete, ScanCode::Delete},
}};

/// Alt with the letter keys, a to z.
constexpr std::array<ScanCode, 26> kAltLetters{
    ScanCode::AltA, ScanCode::AltB, ScanCode::AltC, ScanCode::AltD, ScanCode::AltE, ScanCode::AltF,
    ScanCode::AltG, ScanCode::AltH, ScanCode::AltI, ScanCode::AltJ, ScanCode::AltK, ScanCode::AltL,
    ScanCode::AltM, ScanCode::AltN, ScanCode::AltO, ScanCode::AltP, ScanCode::AltQ, ScanCode::AltR,
    ScanCode::AltS, ScanCode::AltT, ScanCode::AltU, ScanCode::AltV, ScanCode::AltW, ScanCode::AltX,
    ScanCode::AltY, ScanCode::AltZ};

/// Alt with the digit keys, 0 to 9.
constexpr std::array<ScanCode, 10> kAltDigits{
    ScanCode::Alt0, ScanCode::Alt1, ScanCode::Alt2, ScanCode::Alt3, ScanCode::Alt4,
    ScanCode::Alt5, ScanCode::Alt6, ScanCode::Alt7, ScanCode::Alt8, ScanCode::Alt9};

std::optional<std::string> namedKeyText(std::string_view key, const KeyModifiers& m) {
    for (const FunctionKey& function : kFunctionKeys) {
        if (function.name == key) {
            return keyText(m.alt     ? function.withAlt
                           : m.ctrl  ? function.withCtrl
                           : m.shift ? function.withShift
                                     : function.plain);
        }
    }
    for (const NavigationKey& navigation : kNavigationKeys) {
        if (navigation.name == key) {
            return keyText(m.ctrl ? navigation.withCtrl : navigation.plain);
        }
    }
    if (key == "Enter") {
        return byteKey(m.ctrl ? 10 : 13);
    }
    if (key == "Backspace") {
        return byteKey(m.ctrl ? 127 : 8);
    }
    if (key == "Tab") {
        return m.shift ? keyText(ScanCode::ShiftTab) : byteKey(9);
    }
    if (key == "Escape") {
        return byteKey(27);
    }
    // Ctrl+Break: browsers call the Pause key "Cancel" while Ctrl is held.
    if (key == "Cancel" || (m.ctrl && (key == "Pause" || key == "ScrollLock"))) {
        return keyText(ScanCode::Break);
    }
    return std::nullopt;
}

/// Ctrl or Alt with a character: Alt+letter and Alt+digit give scan codes, Ctrl+letter the
/// control codes 1 to 26 and Ctrl with a few punctuation keys the codes 27 to 31.
std::string combinationText(char32_t character, const KeyModifiers& m) {
    if ((character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z')) {
        const auto index = static_cast<std::size_t>(character | 0x20) - 'a';
        if (m.alt) {
            return keyText(kAltLetters[index]);
        }
        return byteKey(static_cast<int>(index) + 1);
    }
    if (m.alt) {
        if (character >= U'0' && character <= U'9') {
            return keyText(kAltDigits[character - U'0']);
        }
        switch (character) {
            case U'-':
                return keyText(ScanCode::AltMinus);
            case U'=':
                return keyText(ScanCode::AltEquals);
            default:
                break;
        }
    }
    if (m.ctrl) {
        switch (character) {
            case U'2':
                // Ctrl+2 (Ctrl+@) types the byte 0, which the PC gives as a key without a
                // character.
                return keyText(ScanCode::CtrlTwo);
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
