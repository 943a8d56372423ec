// The key map of the PC keyboard: which desktop key gives which key text.
#include "host/window/KeyTranslator.h"

#include <array>
#include <optional>

#include "host/Cp437.h"

namespace bigdeal::window {

namespace {

/// The key text of a key without a character.
std::string scanKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

/// The key text of a key with a character.
std::string byteKey(int code) {
    return std::string(1, static_cast<char>(code));
}

/// Which of the shift keys count: AltGr (right Alt, or the level-3 shift) types characters and
/// is neither Ctrl nor Alt here, so that "@" and "€" on a German layout are typed as text.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGr = false;
    bool numLock = false;
};

Modifiers modifiersOf(Uint16 mod) {
    Modifiers m;
    m.altGr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0 && !m.altGr;
    m.alt = (mod & KMOD_LALT) != 0 && !m.altGr;
    m.numLock = (mod & KMOD_NUM) != 0;
    return m;
}

/// The PC scan code of F1 to F12 by modifier.
std::optional<int> functionKeyCode(SDL_Scancode scancode, const Modifiers& m) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        int index = scancode - SDL_SCANCODE_F1;
        int first = m.alt ? 104 : m.ctrl ? 94 : m.shift ? 84 : 59;
        return first + index;
    }
    if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
        int offset = scancode == SDL_SCANCODE_F11 ? 0 : 1;
        int first = m.alt ? 139 : m.ctrl ? 137 : m.shift ? 135 : 133;
        return first + offset;
    }
    return std::nullopt;
}

/// A cursor-block key: its scan code alone and with Ctrl (the others give the plain code).
struct NavigationKey {
    SDL_Scancode scancode;
    SDL_Scancode keypadScancode;  ///< the keypad key that acts as it with Num Lock off
    int plain;
    int withCtrl;
};

constexpr std::array<NavigationKey, 10> navigationKeys{{
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, 71, 119},
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, 72, 72},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, 73, 132},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, 75, 115},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, 77, 116},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, 79, 117},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, 80, 80},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, 81, 118},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, 82, 82},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, 83, 83},
}};

std::optional<int> navigationKeyCode(SDL_Scancode scancode, const Modifiers& m) {
    for (const NavigationKey& key : navigationKeys) {
        // With Num Lock on, the keypad types its digits and point as text instead.
        if (key.scancode == scancode || (key.keypadScancode == scancode && !m.numLock)) {
            return m.ctrl ? key.withCtrl : key.plain;
        }
    }
    return std::nullopt;
}

/// The PC scan codes of the letter keys, a to z, for Alt+letter.
constexpr std::array<int, 26> letterScanCodes{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

/// Alt with the top row 1 to 9, 0, minus and equals.
std::optional<int> altDigitRowCode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return 120 + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_MINUS) {
        return 130;
    }
    if (scancode == SDL_SCANCODE_EQUALS) {
        return 131;
    }
    return std::nullopt;
}

/// Ctrl with the punctuation keys that give the control codes 27 to 31, by key position.
std::optional<int> ctrlPunctuationCode(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LEFTBRACKET:
            return 27;
        case SDL_SCANCODE_BACKSLASH:
            return 28;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 29;
        case SDL_SCANCODE_6:
            return 30;
        case SDL_SCANCODE_MINUS:
            return 31;
        default:
            return std::nullopt;
    }
}

/// The press translated, without regard to the text that may follow it.
KeyPress translate(const SDL_Keysym& key, bool repeat) {
    Modifiers m = modifiersOf(key.mod);
    SDL_Scancode scancode = key.scancode;
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;

    // The window's keys act once per press; their repeats do nothing.
    if ((enter && m.alt) || (scancode == SDL_SCANCODE_F11 && !m.shift && !m.ctrl && !m.alt)) {
        return {{}, repeat ? WindowCommand::None : WindowCommand::ToggleFullscreen};
    }
    if (scancode == SDL_SCANCODE_PRINTSCREEN || (scancode == SDL_SCANCODE_F5 && m.ctrl)) {
        return {{}, repeat ? WindowCommand::None : WindowCommand::SaveScreenshot};
    }
    if ((scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_SCROLLLOCK) && m.ctrl) {
        return {scanKey(0), WindowCommand::None};
    }
    if (enter) {
        return {byteKey(m.ctrl ? 10 : 13), WindowCommand::None};
    }
    switch (scancode) {
        case SDL_SCANCODE_BACKSPACE:
            return {byteKey(m.ctrl ? 127 : 8), WindowCommand::None};
        case SDL_SCANCODE_TAB:
            return {m.shift ? scanKey(15) : byteKey(9), WindowCommand::None};
        case SDL_SCANCODE_ESCAPE:
            return {byteKey(27), WindowCommand::None};
        default:
            break;
    }
    if (auto code = functionKeyCode(scancode, m)) {
        return {scanKey(*code), WindowCommand::None};
    }
    if (auto code = navigationKeyCode(scancode, m)) {
        return {scanKey(*code), WindowCommand::None};
    }
    // Letters follow the layout (Ctrl+Z is the key marked Z); the other keys their position.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z && (m.alt || m.ctrl)) {
        auto index = static_cast<std::size_t>(key.sym - SDLK_a);
        if (m.alt) {
            return {scanKey(letterScanCodes[index]), WindowCommand::None};
        }
        return {byteKey(static_cast<int>(index) + 1), WindowCommand::None};
    }
    if (m.alt) {
        if (auto code = altDigitRowCode(scancode)) {
            return {scanKey(*code), WindowCommand::None};
        }
    }
    if (m.ctrl) {
        if (auto code = ctrlPunctuationCode(scancode)) {
            return {byteKey(*code), WindowCommand::None};
        }
    }
    return {};
}

}  // namespace

KeyPress KeyTranslator::keyDown(const SDL_Keysym& key, bool repeat) {
    KeyPress press = translate(key, repeat);
    // The text input reports a character key after the press itself; such a press that was
    // delivered must not arrive a second time as text. Keys without a character (Enter, the
    // cursor keys) are followed by no text, so the next text belongs to another key.
    bool characterKey =
        key.sym >= SDLK_SPACE && key.sym != SDLK_DELETE && (key.sym & SDLK_SCANCODE_MASK) == 0;
    dropNextText_ = characterKey && !press.keyText.empty();
    return press;
}

std::vector<std::string> KeyTranslator::textInput(std::string_view utf8) {
    std::vector<std::string> keys;
    if (dropNextText_) {
        dropNextText_ = false;
        return keys;
    }
    for (char byte : utf8ToCp437(utf8)) {
        keys.emplace_back(1, byte);
    }
    return keys;
}

}  // namespace bigdeal::window
