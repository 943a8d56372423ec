// The key map of the PC keyboard: which desktop key gives which key text.
#include "backends/window/KeyTranslator.h"

#include <array>
#include <string>
#include <string_view>

#include "pc/Cp437.h"
#include "pc/PcKeyboard.h"

namespace bigdeal::window {

namespace {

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

/// A key by its place that the PC keyboard map knows by name.
struct NamedPlace {
    SDL_Scancode scancode;
    std::string_view name;
};

constexpr std::array<NamedPlace, 17> kNamedPlaces{{
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_KP_ENTER, "Enter"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_PAUSE, "Pause"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, "Delete"},
}};

/// The keypad keys that act as the cursor block with Num Lock off; with it on they type their
/// digits and point as text instead.
constexpr std::array<NamedPlace, 10> kEypadPlaces{{
    {SDL_SCANCODE_KP_7, "Home"},
    {SDL_SCANCODE_KP_8, "ArrowUp"},
    {SDL_SCANCODE_KP_9, "PageUp"},
    {SDL_SCANCODE_KP_4, "ArrowLeft"},
    {SDL_SCANCODE_KP_6, "ArrowRight"},
    {SDL_SCANCODE_KP_1, "End"},
    {SDL_SCANCODE_KP_2, "ArrowDown"},
    {SDL_SCANCODE_KP_3, "PageDown"},
    {SDL_SCANCODE_KP_0, "Insert"},
    {SDL_SCANCODE_KP_PERIOD, "Delete"},
}};

/// The keys that act by their place with Ctrl or Alt, by the character of that place on a US
/// keyboard.
constexpr std::array<NamedPlace, 5> kPunctuationPlaces{{
    {SDL_SCANCODE_MINUS, "-"},
    {SDL_SCANCODE_EQUALS, "="},
    {SDL_SCANCODE_LEFTBRACKET, "["},
    {SDL_SCANCODE_BACKSLASH, "\\"},
    {SDL_SCANCODE_RIGHTBRACKET, "]"},
}};

std::string_view nameIn(const auto& places, SDL_Scancode scancode) {
    for (const NamedPlace& place : places) {
        if (place.scancode == scancode) {
            return place.name;
        }
    }
    return {};
}

/// The key as the PC keyboard map names it; empty for a key whose character comes as text.
std::string keyName(const SDL_Keysym& key, const Modifiers& m) {
    const SDL_Scancode scancode = key.scancode;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return "F" + std::to_string(scancode - SDL_SCANCODE_F1 + 1);
    }
    if (std::string_view name = nameIn(kNamedPlaces, scancode); !name.empty()) {
        return std::string(name);
    }
    if (!m.numLock) {
        if (std::string_view name = nameIn(kEypadPlaces, scancode); !name.empty()) {
            return std::string(name);
        }
    }
    if (!m.ctrl && !m.alt) {
        return {};
    }
    // Letters follow the layout (Ctrl+Z is the key marked Z); the other keys their place.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return std::string(1, static_cast<char>(key.sym));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
    }
    if (scancode == SDL_SCANCODE_0) {
        return "0";
    }
    return std::string(nameIn(kPunctuationPlaces, scancode));
}

/// The press translated, without regard to the text that may follow it.
KeyPress translate(const SDL_Keysym& key, bool repeat) {
    Modifiers m = modifiersOf(key.mod);
    SDL_Scancode scancode = key.scancode;
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    const bool plain = !m.shift && !m.ctrl && !m.alt;

    // The window's keys act once per press; their repeats do nothing.
    if ((enter && m.alt) || (scancode == SDL_SCANCODE_F11 && plain)) {
        return {{}, repeat ? WindowCommand::None : WindowCommand::ToggleFullscreen};
    }
    // Desktops take PrintScreen and Ctrl+F5 for themselves; F12 alone none of them binds.
    if (scancode == SDL_SCANCODE_PRINTSCREEN || (scancode == SDL_SCANCODE_F5 && m.ctrl) ||
        (scancode == SDL_SCANCODE_F12 && plain)) {
        return {{}, repeat ? WindowCommand::None : WindowCommand::SaveScreenshot};
    }
    // Scroll Lock alone gives a program nothing on a PC, so it can silence the bell; so can
    // the keyboard's mute key where the desktop lets it through.
    if ((scancode == SDL_SCANCODE_SCROLLLOCK && plain) || scancode == SDL_SCANCODE_MUTE ||
        scancode == SDL_SCANCODE_AUDIOMUTE) {
        return {{}, repeat ? WindowCommand::None : WindowCommand::ToggleBell};
    }
    return {pcKeyText(keyName(key, m), {m.shift, m.ctrl, m.alt}), WindowCommand::None};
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
