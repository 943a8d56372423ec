// The PC key map that the window and the web page share: which named key or typed character,
// with which shift keys, gives which key text.
#include <gtest/gtest.h>

#include <string>

#include "pc/PcKeyboard.h"
#include "support/Keys.h"

namespace bigdeal {
namespace {

using support::byte;
using support::scan;

constexpr KeyModifiers none{};
constexpr KeyModifiers shift{.shift = true};
constexpr KeyModifiers ctrl{.ctrl = true};
constexpr KeyModifiers alt{.alt = true};
constexpr KeyModifiers ctrlAlt{.ctrl = true, .alt = true};
constexpr KeyModifiers ctrlShift{.shift = true, .ctrl = true};

struct KeyCase {
    const char* name;
    const char* key;
    KeyModifiers modifiers;
    std::string keyText;
};

class PcKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PcKeys, GiveTheirKeyText) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(pcKeyText(c.key, c.modifiers), c.keyText);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, PcKeys,
    ::testing::Values(KeyCase{"Letter", "a", none, "a"}, KeyCase{"ShiftedLetter", "A", shift, "A"},
                      KeyCase{"Digit", "7", none, "7"}, KeyCase{"Space", " ", none, " "},
                      KeyCase{"UmlautA", "ä", none, "\x84"}, KeyCase{"UmlautO", "ö", none, "\x94"},
                      KeyCase{"UmlautU", "ü", none, "\x81"},
                      KeyCase{"CapitalUmlautA", "Ä", shift, "\x8e"},
                      KeyCase{"SharpS", "ß", none, "\xe1"},
                      // AltGr+Q on a German layout; the caller has cleared Ctrl and Alt.
                      KeyCase{"AtSignFromAltGr", "@", none, "@"},
                      KeyCase{"ComposedAcute", "é", none, "\x82"},
                      KeyCase{"EuroIsNotInTheCodePage", "€", none, ""},
                      KeyCase{"HanIsNotInTheCodePage", "字", none, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(
    NamedKeys, PcKeys,
    ::testing::Values(
        KeyCase{"Enter", "Enter", none, byte(13)},
        KeyCase{"CtrlEnterIsLineFeed", "Enter", ctrl, byte(10)},
        KeyCase{"Backspace", "Backspace", none, byte(8)},
        KeyCase{"CtrlBackspace", "Backspace", ctrl, byte(127)},
        KeyCase{"Tab", "Tab", none, byte(9)}, KeyCase{"ShiftTab", "Tab", shift, scan(15)},
        KeyCase{"Escape", "Escape", none, byte(27)}, KeyCase{"Up", "ArrowUp", none, scan(72)},
        KeyCase{"Down", "ArrowDown", none, scan(80)}, KeyCase{"Left", "ArrowLeft", none, scan(75)},
        KeyCase{"Right", "ArrowRight", none, scan(77)}, KeyCase{"Home", "Home", none, scan(71)},
        KeyCase{"End", "End", none, scan(79)}, KeyCase{"PageUp", "PageUp", none, scan(73)},
        KeyCase{"PageDown", "PageDown", none, scan(81)},
        KeyCase{"Insert", "Insert", none, scan(82)}, KeyCase{"Delete", "Delete", none, scan(83)},
        KeyCase{"ShiftLeftIsLeft", "ArrowLeft", shift, scan(75)},
        KeyCase{"CtrlLeft", "ArrowLeft", ctrl, scan(115)},
        KeyCase{"CtrlRight", "ArrowRight", ctrl, scan(116)},
        KeyCase{"CtrlEnd", "End", ctrl, scan(117)}, KeyCase{"CtrlHome", "Home", ctrl, scan(119)},
        KeyCase{"CtrlPageUp", "PageUp", ctrl, scan(132)},
        KeyCase{"CtrlPageDown", "PageDown", ctrl, scan(118)},
        KeyCase{"CtrlUpIsUp", "ArrowUp", ctrl, scan(72)}, KeyCase{"F1", "F1", none, scan(59)},
        KeyCase{"F10", "F10", none, scan(68)}, KeyCase{"F11", "F11", none, scan(133)},
        KeyCase{"F12", "F12", none, scan(134)}, KeyCase{"ShiftF1", "F1", shift, scan(84)},
        KeyCase{"ShiftF10", "F10", shift, scan(93)}, KeyCase{"CtrlF1", "F1", ctrl, scan(94)},
        KeyCase{"AltF10", "F10", alt, scan(113)},
        KeyCase{"AltBeatsCtrl", "F10", ctrlAlt, scan(113)},
        KeyCase{"ShiftF11", "F11", shift, scan(135)}, KeyCase{"CtrlF11", "F11", ctrl, scan(137)},
        KeyCase{"AltF11", "F11", alt, scan(139)}, KeyCase{"ShiftF12", "F12", shift, scan(136)},
        KeyCase{"CtrlF12", "F12", ctrl, scan(138)}, KeyCase{"AltF12", "F12", alt, scan(140)},
        KeyCase{"CtrlPauseIsBreak", "Pause", ctrl, scan(0)},
        KeyCase{"CancelIsBreak", "Cancel", ctrl, scan(0)},
        KeyCase{"CtrlScrollLockIsBreak", "ScrollLock", ctrl, scan(0)},
        KeyCase{"PauseAloneGivesNothing", "Pause", none, ""},
        KeyCase{"ShiftAloneGivesNothing", "Shift", shift, ""},
        KeyCase{"DeadKeyGivesNothing", "Dead", none, ""},
        KeyCase{"UnidentifiedGivesNothing", "Unidentified", none, ""},
        KeyCase{"EmptyGivesNothing", "", none, ""},
        KeyCase{"MalformedGivesNothing", "\xc3", none, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Combinations, PcKeys,
    ::testing::Values(KeyCase{"CtrlA", "a", ctrl, byte(1)}, KeyCase{"CtrlC", "c", ctrl, byte(3)},
                      KeyCase{"CtrlShiftZ", "Z", ctrlShift, byte(26)},
                      KeyCase{"CtrlLeftBracket", "[", ctrl, byte(27)},
                      KeyCase{"CtrlBackslash", "\\", ctrl, byte(28)},
                      KeyCase{"CtrlRightBracket", "]", ctrl, byte(29)},
                      KeyCase{"CtrlSixIsCaret", "6", ctrl, byte(30)},
                      KeyCase{"CtrlMinusIsUnderscore", "-", ctrl, byte(31)},
                      KeyCase{"CtrlUmlautGivesNothing", "ä", ctrl, ""},
                      KeyCase{"CtrlDigitGivesNothing", "1", ctrl, ""},
                      // Ctrl+2 is Ctrl+@ (the byte 0 a terminal sends), a key without a
                      // character on the PC.
                      KeyCase{"CtrlTwoIsAKeyWithoutCharacter", "2", ctrl, scan(3)},
                      KeyCase{"AltQ", "q", alt, scan(16)}, KeyCase{"AltP", "p", alt, scan(25)},
                      KeyCase{"AltA", "a", alt, scan(30)}, KeyCase{"AltL", "l", alt, scan(38)},
                      KeyCase{"AltShiftZ", "Z", alt, scan(44)}, KeyCase{"AltM", "m", alt, scan(50)},
                      KeyCase{"Alt1", "1", alt, scan(120)}, KeyCase{"Alt9", "9", alt, scan(128)},
                      KeyCase{"Alt0", "0", alt, scan(129)},
                      KeyCase{"AltMinus", "-", alt, scan(130)},
                      KeyCase{"AltEquals", "=", alt, scan(131)},
                      KeyCase{"CtrlAltLetterIsAltLetter", "b", ctrlAlt, scan(48)},
                      KeyCase{"CtrlAltMinusIsAltMinus", "-", ctrlAlt, scan(130)},
                      KeyCase{"CtrlAltBracketIsCtrlBracket", "[", ctrlAlt, byte(27)},
                      KeyCase{"AltUmlautGivesNothing", "ö", alt, ""},
                      KeyCase{"AltCommaGivesNothing", ",", alt, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace bigdeal
