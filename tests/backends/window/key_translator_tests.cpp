// The PC key map of the window: which desktop key press gives which key text, and that no key
// arrives twice when the desktop reports it as a press and as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/window/KeyTranslator.h"
#include "support/Keys.h"

namespace bigdeal::window {
namespace {

SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    // The braces zero the field that is not set below, so no case depends on leftover memory.
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

using bigdeal::support::byte;
using bigdeal::support::scan;

struct PressCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique and hold only letters, digits and underscores.
    const char* name;
    // The place of the key, whatever the layout prints on it. Some keys go by it: the right
    // bracket's place with Ctrl gives byte(29) even where the layout has a plus there.
    SDL_Scancode scancode;
    // What the layout puts on the key. Ctrl with a letter goes by this: z is the 26th letter, so
    // Ctrl+Z is byte(26) though the German layout has it at the place of Y.
    SDL_Keycode sym;
    // The modifiers held or locked, which select among a key's codes. F1 to F10 show the steps: F1
    // is 59, with Shift 59 + 25 = 84, with Ctrl 59 + 35 = 94; F10 with Alt is 68 + 45 = 113. F11
    // and F12 do not follow these steps and have rows of their own.
    Uint16 mod;
    // Empty when the press itself delivers no key: its character is left to `textInput()`, it is a
    // window command, or it means nothing, as Pause alone does.
    std::string keyText;
    // Defaults to no command, so a row names one only when the press is meant for the window. No
    // row expects both a key text and a command.
    WindowCommand command = WindowCommand::None;
};

class KeyPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPresses, GiveTheirKeyTextOrWindowCommand) {
    const PressCase& c = GetParam();
    // A new translator for each case, because it remembers presses: what one row delivered must
    // not affect the next.
    KeyTranslator translator;
    KeyPress press = translator.keyDown(keysym(c.scancode, c.sym, c.mod), false);
    EXPECT_EQ(press.keyText, c.keyText);
    EXPECT_EQ(press.command, c.command);
}

constexpr Uint16 kNone = KMOD_NONE;
constexpr Uint16 kShift = KMOD_LSHIFT;
constexpr Uint16 kCtrl = KMOD_LCTRL;
// The left Alt only. The right one is AltGr, which types characters, so the rows about it spell
// out KMOD_RALT and expect no key text.
constexpr Uint16 kAlt = KMOD_LALT;
constexpr Uint16 kNum = KMOD_NUM;

// Alt with a letter follows the rows of the keyboard, not the alphabet: Q to P run from 16 to 25,
// A to L from 30 to 38, Z to M from 44 to 50. Alt with the digits runs from 120 for 1 to 129 for
// 0, then minus and equals. The keypad rows come with and without Num Lock, as the same key is an
// arrow in one case and a digit in the other. A key with a command of its own may still be a plain
// key under another modifier: F11 alone toggles fullscreen, Shift+F11 is scan(135).
INSTANTIATE_TEST_SUITE_P(
    PcKeyboard, KeyPresses,
    ::testing::Values(
        PressCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, byte(13)},
        PressCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum, byte(13)},
        PressCase{"CtrlEnterIsLineFeed", SDL_SCANCODE_RETURN, SDLK_RETURN, kCtrl, byte(10)},
        PressCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, byte(8)},
        PressCase{"CtrlBackspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kCtrl, byte(127)},
        PressCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, byte(9)},
        PressCase{"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, scan(15)},
        PressCase{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, byte(27)},
        PressCase{"CtrlA", SDL_SCANCODE_A, SDLK_a, kCtrl, byte(1)},
        PressCase{"CtrlC", SDL_SCANCODE_C, SDLK_c, kCtrl, byte(3)},
        PressCase{"CtrlShiftZ", SDL_SCANCODE_Z, SDLK_z, kCtrl | kShift, byte(26)},
        // A German layout puts Z where the US one has Y: the letter counts, not the place.
        PressCase{"CtrlZOnGermanLayout", SDL_SCANCODE_Y, SDLK_z, kCtrl, byte(26)},
        PressCase{"CtrlRightBracket", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, kCtrl, byte(29)},
        PressCase{"CtrlBackslash", SDL_SCANCODE_BACKSLASH, SDLK_HASH, kCtrl, byte(28)},
        PressCase{"CtrlBreak", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kCtrl, scan(0)},
        PressCase{"PauseAloneGivesNothing", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kNone, ""},
        PressCase{"Up", SDL_SCANCODE_UP, SDLK_UP, kNone, scan(72)},
        PressCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, kNone, scan(80)},
        PressCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, scan(75)},
        PressCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kNone, scan(77)},
        PressCase{"Home", SDL_SCANCODE_HOME, SDLK_HOME, kNone, scan(71)},
        PressCase{"End", SDL_SCANCODE_END, SDLK_END, kNone, scan(79)},
        PressCase{"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kNone, scan(73)},
        PressCase{"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, scan(81)},
        PressCase{"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, scan(82)},
        PressCase{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, scan(83)},
        PressCase{"ShiftLeftIsLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, kShift, scan(75)},
        PressCase{"CtrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, kCtrl, scan(115)},
        PressCase{"CtrlRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kCtrl, scan(116)},
        PressCase{"CtrlEnd", SDL_SCANCODE_END, SDLK_END, kCtrl, scan(117)},
        PressCase{"CtrlHome", SDL_SCANCODE_HOME, SDLK_HOME, kCtrl, scan(119)},
        PressCase{"CtrlPageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kCtrl, scan(132)},
        PressCase{"CtrlPageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kCtrl, scan(118)},
        PressCase{"KeypadEightWithoutNumLockIsUp", SDL_SCANCODE_KP_8, SDLK_KP_8, kNone, scan(72)},
        PressCase{"KeypadOneWithoutNumLockIsEnd", SDL_SCANCODE_KP_1, SDLK_KP_1, kNone, scan(79)},
        PressCase{"KeypadPointWithoutNumLockIsDelete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD,
                  kNone, scan(83)},
        PressCase{"CtrlKeypadFourWithoutNumLock", SDL_SCANCODE_KP_4, SDLK_KP_4, kCtrl, scan(115)},
        // With Num Lock on the digit comes as text, so the press itself gives nothing.
        PressCase{"KeypadEightWithNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, kNum, ""},
        PressCase{"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, scan(59)},
        PressCase{"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, scan(68)},
        PressCase{"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, kShift, scan(84)},
        PressCase{"ShiftF10", SDL_SCANCODE_F10, SDLK_F10, kShift, scan(93)},
        PressCase{"CtrlF1", SDL_SCANCODE_F1, SDLK_F1, kCtrl, scan(94)},
        PressCase{"AltF10", SDL_SCANCODE_F10, SDLK_F10, kAlt, scan(113)},
        PressCase{"ShiftF11", SDL_SCANCODE_F11, SDLK_F11, kShift, scan(135)},
        PressCase{"CtrlF11", SDL_SCANCODE_F11, SDLK_F11, kCtrl, scan(137)},
        PressCase{"AltF11", SDL_SCANCODE_F11, SDLK_F11, kAlt, scan(139)},
        PressCase{"ShiftF12", SDL_SCANCODE_F12, SDLK_F12, kShift, scan(136)},
        PressCase{"CtrlF12", SDL_SCANCODE_F12, SDLK_F12, kCtrl, scan(138)},
        PressCase{"AltF12", SDL_SCANCODE_F12, SDLK_F12, kAlt, scan(140)},
        PressCase{"AltQ", SDL_SCANCODE_Q, SDLK_q, kAlt, scan(16)},
        PressCase{"AltP", SDL_SCANCODE_P, SDLK_p, kAlt, scan(25)},
        PressCase{"AltA", SDL_SCANCODE_A, SDLK_a, kAlt, scan(30)},
        PressCase{"AltL", SDL_SCANCODE_L, SDLK_l, kAlt, scan(38)},
        PressCase{"AltZ", SDL_SCANCODE_Z, SDLK_z, kAlt, scan(44)},
        PressCase{"AltM", SDL_SCANCODE_M, SDLK_m, kAlt, scan(50)},
        PressCase{"Alt1", SDL_SCANCODE_1, SDLK_1, kAlt, scan(120)},
        PressCase{"Alt0", SDL_SCANCODE_0, SDLK_0, kAlt, scan(129)},
        PressCase{"AltMinus", SDL_SCANCODE_MINUS, SDLK_MINUS, kAlt, scan(130)},
        PressCase{"AltEquals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kAlt, scan(131)},
        // AltGr types characters on many layouts ("@" is AltGr+Q on a German one).
        PressCase{"AltGrQIsLeftToTheText", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, ""},
        PressCase{"WindowsAltGrIsNotCtrlAlt", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, ""},
        PressCase{"PlainLetterIsLeftToTheText", SDL_SCANCODE_A, SDLK_a, kShift, ""},
        PressCase{"F11TogglesFullscreen", SDL_SCANCODE_F11, SDLK_F11, kNone, "",
                  WindowCommand::ToggleFullscreen},
        PressCase{"AltEnterTogglesFullscreen", SDL_SCANCODE_RETURN, SDLK_RETURN, kAlt, "",
                  WindowCommand::ToggleFullscreen},
        PressCase{"PrintScreenSaves", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, kNone, "",
                  WindowCommand::SaveScreenshot},
        PressCase{"CtrlF5Saves", SDL_SCANCODE_F5, SDLK_F5, kCtrl, "",
                  WindowCommand::SaveScreenshot},
        PressCase{"F12Saves", SDL_SCANCODE_F12, SDLK_F12, kNone, "", WindowCommand::SaveScreenshot},
        PressCase{"ScrollLockSilencesTheBell", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, kNone, "",
                  WindowCommand::ToggleBell},
        PressCase{"MuteKeySilencesTheBell", SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE, kNone, "",
                  WindowCommand::ToggleBell},
        PressCase{"CtrlScrollLockStillBreaks", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, kCtrl,
                  scan(0)}),
    [](const ::testing::TestParamInfo<PressCase>& param) { return param.param.name; });

TEST(KeyRepeats, RepeatKeysButNotTheWindowCommands) {
    KeyTranslator translator;
    SDL_Keysym right = keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT, kNone);
    // The second argument marks a repeat from a key held down. An arrow held down keeps delivering
    // its key, as an editor needs.
    EXPECT_EQ(translator.keyDown(right, true).keyText, scan(77));
    SDL_Keysym f11 = keysym(SDL_SCANCODE_F11, SDLK_F11, kNone);
    KeyPress repeated = translator.keyDown(f11, true);
    // A repeat that toggled again would flip the window in and out of fullscreen for as long as
    // F11 is held.
    EXPECT_EQ(repeated.command, WindowCommand::None);
    // Holding back the command is not enough: the repeat must not fall through to the codes of the
    // function keys either.
    EXPECT_EQ(repeated.keyText, "");
    SDL_Keysym ctrlF5 = keysym(SDL_SCANCODE_F5, SDLK_F5, kCtrl);
    KeyPress heldShot = translator.keyDown(ctrlF5, true);
    EXPECT_EQ(heldShot.command, WindowCommand::None);
    EXPECT_EQ(heldShot.keyText, "") << "a held Ctrl+F5 must not reach the show as a key";
    KeyPress heldF12 = translator.keyDown(keysym(SDL_SCANCODE_F12, SDLK_F12, kNone), true);
    EXPECT_EQ(heldF12.command, WindowCommand::None);
    EXPECT_EQ(heldF12.keyText, "") << "a held F12 must not reach the show as a key";
}

TEST(TypedText, EachCharacterOfTheCodePageIsOneKeyTheOthersAreDropped) {
    KeyTranslator translator;
    // The text comes as UTF-8 and leaves as one string per character in the code page: "Jürgen" is
    // seven bytes going in and six keys coming out.
    EXPECT_EQ(translator.textInput("Jürgen"),
              (std::vector<std::string>{"J", "\x81", "r", "g", "e", "n"}));
    EXPECT_EQ(translator.textInput("ÄÖÜß"),
              (std::vector<std::string>{"\x8e", "\x99", "\x9a", "\xe1"}));
    EXPECT_EQ(translator.textInput("€"), std::vector<std::string>{});
    // Only the unknown character is lost; its neighbours in the same text still arrive, in order.
    EXPECT_EQ(translator.textInput("a€b"), (std::vector<std::string>{"a", "b"}));
}

TEST(TypedText, TheTextOfAPressAlreadyDeliveredIsDroppedOnce) {
    KeyTranslator translator;
    // Alt+B: the desktop reports the press and then the text "b".
    EXPECT_EQ(translator.keyDown(keysym(SDL_SCANCODE_B, SDLK_b, kAlt), false).keyText, scan(48));
    // The press has already delivered scan(48), so passing on its text as well would make two keys
    // of one stroke.
    EXPECT_TRUE(translator.textInput("b").empty());
    // The next character typed is not lost.
    translator.keyDown(keysym(SDL_SCANCODE_C, SDLK_c, kNone), false);
    // The press of C delivered nothing itself, so its text is the only report of the key and must
    // come through.
    EXPECT_EQ(translator.textInput("c"), std::vector<std::string>{"c"});
}

TEST(TypedText, APressWithoutTextDoesNotSwallowTheNextCharacter) {
    KeyTranslator translator;
    // Enter gives no text event; the character typed after it must arrive.
    EXPECT_EQ(translator.keyDown(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, kNone), false).keyText,
              byte(13));
    translator.keyDown(keysym(SDL_SCANCODE_X, SDLK_x, kNone), false);
    // Enter was delivered as a key, but no text of its own followed. If the translator still
    // waited for one here, it would swallow this "x".
    EXPECT_EQ(translator.textInput("x"), std::vector<std::string>{"x"});
}

TEST(TypedText, TextWithoutAnyPressArrives) {
    // Characters composed by an input method, or typed through a remapped key, come as text
    // alone, right after a press that was delivered.
    KeyTranslator translator;
    // Shift alone delivers no key and has no text, so the character after it must not be taken for
    // its echo.
    translator.keyDown(keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift), false);
    EXPECT_EQ(translator.textInput("ü"), std::vector<std::string>{"\x81"});
    translator.keyDown(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, kNone), false);
    // Here a delivered press comes directly before the text, as with Alt+B above, yet the text
    // must arrive. Dropping whatever text follows a delivered press would therefore be too simple
    // a rule: it would lose this character.
    EXPECT_EQ(translator.textInput("ö"), std::vector<std::string>{"\x94"});
    translator.keyDown(keysym(SDL_SCANCODE_F1, SDLK_F1, kNone), false);
    // The same for a press delivered as a scan code rather than as a byte: F1 has no text that
    // could follow it.
    EXPECT_EQ(translator.textInput("ä"), std::vector<std::string>{"\x84"});
}

}  // namespace
}  // namespace bigdeal::window
