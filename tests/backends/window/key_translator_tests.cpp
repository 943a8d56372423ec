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
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

using bigdeal::support::byte;
using bigdeal::support::scan;

struct PressCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    std::string keyText;
    WindowCommand command = WindowCommand::None;
};

class KeyPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPresses, GiveTheirKeyTextOrWindowCommand) {
    const PressCase& c = GetParam();
    KeyTranslator translator;
    KeyPress press = translator.keyDown(keysym(c.scancode, c.sym, c.mod), false);
    EXPECT_EQ(press.keyText, c.keyText);
    EXPECT_EQ(press.command, c.command);
}

constexpr Uint16 none = KMOD_NONE;
constexpr Uint16 shift = KMOD_LSHIFT;
constexpr Uint16 ctrl = KMOD_LCTRL;
constexpr Uint16 alt = KMOD_LALT;
constexpr Uint16 num = KMOD_NUM;

INSTANTIATE_TEST_SUITE_P(
    PcKeyboard, KeyPresses,
    ::testing::Values(
        PressCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, none, byte(13)},
        PressCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, num, byte(13)},
        PressCase{"CtrlEnterIsLineFeed", SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl, byte(10)},
        PressCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, none, byte(8)},
        PressCase{"CtrlBackspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, ctrl, byte(127)},
        PressCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, none, byte(9)},
        PressCase{"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, shift, scan(15)},
        PressCase{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, none, byte(27)},
        PressCase{"CtrlA", SDL_SCANCODE_A, SDLK_a, ctrl, byte(1)},
        PressCase{"CtrlC", SDL_SCANCODE_C, SDLK_c, ctrl, byte(3)},
        PressCase{"CtrlShiftZ", SDL_SCANCODE_Z, SDLK_z, ctrl | shift, byte(26)},
        // A German layout puts Z where the US one has Y: the letter counts, not the place.
        PressCase{"CtrlZOnGermanLayout", SDL_SCANCODE_Y, SDLK_z, ctrl, byte(26)},
        PressCase{"CtrlRightBracket", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, ctrl, byte(29)},
        PressCase{"CtrlBackslash", SDL_SCANCODE_BACKSLASH, SDLK_HASH, ctrl, byte(28)},
        PressCase{"CtrlBreak", SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl, scan(0)},
        PressCase{"PauseAloneGivesNothing", SDL_SCANCODE_PAUSE, SDLK_PAUSE, none, ""},
        PressCase{"Up", SDL_SCANCODE_UP, SDLK_UP, none, scan(72)},
        PressCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, none, scan(80)},
        PressCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, none, scan(75)},
        PressCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, none, scan(77)},
        PressCase{"Home", SDL_SCANCODE_HOME, SDLK_HOME, none, scan(71)},
        PressCase{"End", SDL_SCANCODE_END, SDLK_END, none, scan(79)},
        PressCase{"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, none, scan(73)},
        PressCase{"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, none, scan(81)},
        PressCase{"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, none, scan(82)},
        PressCase{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, none, scan(83)},
        PressCase{"ShiftLeftIsLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, shift, scan(75)},
        PressCase{"CtrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl, scan(115)},
        PressCase{"CtrlRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, ctrl, scan(116)},
        PressCase{"CtrlEnd", SDL_SCANCODE_END, SDLK_END, ctrl, scan(117)},
        PressCase{"CtrlHome", SDL_SCANCODE_HOME, SDLK_HOME, ctrl, scan(119)},
        PressCase{"CtrlPageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, ctrl, scan(132)},
        PressCase{"CtrlPageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, ctrl, scan(118)},
        PressCase{"KeypadEightWithoutNumLockIsUp", SDL_SCANCODE_KP_8, SDLK_KP_8, none, scan(72)},
        PressCase{"KeypadOneWithoutNumLockIsEnd", SDL_SCANCODE_KP_1, SDLK_KP_1, none, scan(79)},
        PressCase{"KeypadPointWithoutNumLockIsDelete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, none,
                  scan(83)},
        PressCase{"CtrlKeypadFourWithoutNumLock", SDL_SCANCODE_KP_4, SDLK_KP_4, ctrl, scan(115)},
        // With Num Lock on the digit comes as text, so the press itself gives nothing.
        PressCase{"KeypadEightWithNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, num, ""},
        PressCase{"F1", SDL_SCANCODE_F1, SDLK_F1, none, scan(59)},
        PressCase{"F10", SDL_SCANCODE_F10, SDLK_F10, none, scan(68)},
        PressCase{"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, shift, scan(84)},
        PressCase{"ShiftF10", SDL_SCANCODE_F10, SDLK_F10, shift, scan(93)},
        PressCase{"CtrlF1", SDL_SCANCODE_F1, SDLK_F1, ctrl, scan(94)},
        PressCase{"AltF10", SDL_SCANCODE_F10, SDLK_F10, alt, scan(113)},
        PressCase{"ShiftF11", SDL_SCANCODE_F11, SDLK_F11, shift, scan(135)},
        PressCase{"CtrlF11", SDL_SCANCODE_F11, SDLK_F11, ctrl, scan(137)},
        PressCase{"AltF11", SDL_SCANCODE_F11, SDLK_F11, alt, scan(139)},
        PressCase{"ShiftF12", SDL_SCANCODE_F12, SDLK_F12, shift, scan(136)},
        PressCase{"CtrlF12", SDL_SCANCODE_F12, SDLK_F12, ctrl, scan(138)},
        PressCase{"AltF12", SDL_SCANCODE_F12, SDLK_F12, alt, scan(140)},
        PressCase{"AltQ", SDL_SCANCODE_Q, SDLK_q, alt, scan(16)},
        PressCase{"AltP", SDL_SCANCODE_P, SDLK_p, alt, scan(25)},
        PressCase{"AltA", SDL_SCANCODE_A, SDLK_a, alt, scan(30)},
        PressCase{"AltL", SDL_SCANCODE_L, SDLK_l, alt, scan(38)},
        PressCase{"AltZ", SDL_SCANCODE_Z, SDLK_z, alt, scan(44)},
        PressCase{"AltM", SDL_SCANCODE_M, SDLK_m, alt, scan(50)},
        PressCase{"Alt1", SDL_SCANCODE_1, SDLK_1, alt, scan(120)},
        PressCase{"Alt0", SDL_SCANCODE_0, SDLK_0, alt, scan(129)},
        PressCase{"AltMinus", SDL_SCANCODE_MINUS, SDLK_MINUS, alt, scan(130)},
        PressCase{"AltEquals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, alt, scan(131)},
        // AltGr types characters on many layouts ("@" is AltGr+Q on a German one).
        PressCase{"AltGrQIsLeftToTheText", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, ""},
        PressCase{"WindowsAltGrIsNotCtrlAlt", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, ""},
        PressCase{"PlainLetterIsLeftToTheText", SDL_SCANCODE_A, SDLK_a, shift, ""},
        PressCase{"F11TogglesFullscreen", SDL_SCANCODE_F11, SDLK_F11, none, "",
                  WindowCommand::ToggleFullscreen},
        PressCase{"AltEnterTogglesFullscreen", SDL_SCANCODE_RETURN, SDLK_RETURN, alt, "",
                  WindowCommand::ToggleFullscreen},
        PressCase{"PrintScreenSaves", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, none, "",
                  WindowCommand::SaveScreenshot},
        PressCase{"CtrlF5Saves", SDL_SCANCODE_F5, SDLK_F5, ctrl, "", WindowCommand::SaveScreenshot},
        PressCase{"F12Saves", SDL_SCANCODE_F12, SDLK_F12, none, "", WindowCommand::SaveScreenshot},
        PressCase{"ScrollLockSilencesTheBell", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, none, "",
                  WindowCommand::ToggleBell},
        PressCase{"MuteKeySilencesTheBell", SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE, none, "",
                  WindowCommand::ToggleBell},
        PressCase{"CtrlScrollLockStillBreaks", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, ctrl,
                  scan(0)}),
    [](const ::testing::TestParamInfo<PressCase>& param) { return param.param.name; });

TEST(KeyRepeats, RepeatKeysButNotTheWindowCommands) {
    KeyTranslator translator;
    SDL_Keysym right = keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT, none);
    EXPECT_EQ(translator.keyDown(right, true).keyText, scan(77));
    SDL_Keysym f11 = keysym(SDL_SCANCODE_F11, SDLK_F11, none);
    KeyPress repeated = translator.keyDown(f11, true);
    EXPECT_EQ(repeated.command, WindowCommand::None);
    EXPECT_EQ(repeated.keyText, "");
    SDL_Keysym ctrlF5 = keysym(SDL_SCANCODE_F5, SDLK_F5, ctrl);
    KeyPress heldShot = translator.keyDown(ctrlF5, true);
    EXPECT_EQ(heldShot.command, WindowCommand::None);
    EXPECT_EQ(heldShot.keyText, "") << "a held Ctrl+F5 must not reach the show as a key";
    KeyPress heldF12 = translator.keyDown(keysym(SDL_SCANCODE_F12, SDLK_F12, none), true);
    EXPECT_EQ(heldF12.command, WindowCommand::None);
    EXPECT_EQ(heldF12.keyText, "") << "a held F12 must not reach the show as a key";
}

TEST(TypedText, EachCharacterOfTheCodePageIsOneKeyTheOthersAreDropped) {
    KeyTranslator translator;
    EXPECT_EQ(translator.textInput("Jürgen"),
              (std::vector<std::string>{"J", "\x81", "r", "g", "e", "n"}));
    EXPECT_EQ(translator.textInput("ÄÖÜß"),
              (std::vector<std::string>{"\x8e", "\x99", "\x9a", "\xe1"}));
    EXPECT_EQ(translator.textInput("€"), std::vector<std::string>{});
    EXPECT_EQ(translator.textInput("a€b"), (std::vector<std::string>{"a", "b"}));
}

TEST(TypedText, TheTextOfAPressAlreadyDeliveredIsDroppedOnce) {
    KeyTranslator translator;
    // Alt+B: the desktop reports the press and then the text "b".
    EXPECT_EQ(translator.keyDown(keysym(SDL_SCANCODE_B, SDLK_b, alt), false).keyText, scan(48));
    EXPECT_TRUE(translator.textInput("b").empty());
    // The next character typed is not lost.
    translator.keyDown(keysym(SDL_SCANCODE_C, SDLK_c, none), false);
    EXPECT_EQ(translator.textInput("c"), std::vector<std::string>{"c"});
}

TEST(TypedText, APressWithoutTextDoesNotSwallowTheNextCharacter) {
    KeyTranslator translator;
    // Enter gives no text event; the character typed after it must arrive.
    EXPECT_EQ(translator.keyDown(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, none), false).keyText,
              byte(13));
    translator.keyDown(keysym(SDL_SCANCODE_X, SDLK_x, none), false);
    EXPECT_EQ(translator.textInput("x"), std::vector<std::string>{"x"});
}

TEST(TypedText, TextWithoutAnyPressArrives) {
    // Characters composed by an input method, or typed through a remapped key, come as text
    // alone, right after a press that was delivered.
    KeyTranslator translator;
    translator.keyDown(keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift), false);
    EXPECT_EQ(translator.textInput("ü"), std::vector<std::string>{"\x81"});
    translator.keyDown(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, none), false);
    EXPECT_EQ(translator.textInput("ö"), std::vector<std::string>{"\x94"});
    translator.keyDown(keysym(SDL_SCANCODE_F1, SDLK_F1, none), false);
    EXPECT_EQ(translator.textInput("ä"), std::vector<std::string>{"\x84"});
}

}  // namespace
}  // namespace bigdeal::window
