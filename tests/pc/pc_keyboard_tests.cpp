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

// Designated initialisers have to follow the order in which KeyModifiers declares its members,
// hence shift before ctrl before alt.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kCtrlAlt{.ctrl = true, .alt = true};
constexpr KeyModifiers kCtrlShift{.shift = true, .ctrl = true};

// One row of the key map. The name becomes part of the test's name, so it has to be unique within
// its suite and made of letters, digits and underscores.
struct KeyCase {
    const char* name;
    // Either the name of a key, such as "ArrowUp", or the typed character itself in UTF-8.
    const char* key;
    KeyModifiers modifiers;
    // Empty when the key gives nothing.
    std::string keyText;
};

class PcKeys : public ::testing::TestWithParam<KeyCase> {};

// The three suites below share this body, so a new key or combination needs only a new row.
TEST_P(PcKeys, GiveTheirKeyText) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(pcKeyText(c.key, c.modifiers), c.keyText);
}

// Typed characters arrive with the shift already applied: "A" with Shift stays "A", and "Ä"
// becomes 0x8E. The result is the character's byte in code page 437, or empty text when the page
// lacks it.
INSTANTIATE_TEST_SUITE_P(
    Characters, PcKeys,
    ::testing::Values(
        KeyCase{"Letter", "a", kNone, "a"}, KeyCase{"ShiftedLetter", "A", kShift, "A"},
        KeyCase{"Digit", "7", kNone, "7"}, KeyCase{"Space", " ", kNone, " "},
        KeyCase{"UmlautA", "ä", kNone, "\x84"}, KeyCase{"UmlautO", "ö", kNone, "\x94"},
        KeyCase{"UmlautU", "ü", kNone, "\x81"}, KeyCase{"CapitalUmlautA", "Ä", kShift, "\x8e"},
        KeyCase{"SharpS", "ß", kNone, "\xe1"},
        // AltGr+Q on a German layout; the caller has cleared Ctrl and Alt.
        KeyCase{"AtSignFromAltGr", "@", kNone, "@"}, KeyCase{"ComposedAcute", "é", kNone, "\x82"},
        KeyCase{"EuroIsNotInTheCodePage", "€", kNone, ""},
        KeyCase{"HanIsNotInTheCodePage", "字", kNone, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

// F1 to F10 run in tens: 59 to 68 plain, from 84 with Shift, from 94 with Ctrl, up to 113 with
// Alt. F11 and F12 lie outside those runs, in pairs from 133: plain, Shift, Ctrl, Alt, so that
// Ctrl+F12 is 138. The Ctrl codes of the cursor keys follow no such step, which is why each has a
// row. A combination without a code of its own falls back to the plain key, as Shift+Left to 75
// and Ctrl+Up to 72, but Pause needs Ctrl to give anything.
INSTANTIATE_TEST_SUITE_P(
    NamedKeys, PcKeys,
    ::testing::Values(
        KeyCase{"Enter", "Enter", kNone, byte(13)},
        KeyCase{"CtrlEnterIsLineFeed", "Enter", kCtrl, byte(10)},
        KeyCase{"Backspace", "Backspace", kNone, byte(8)},
        KeyCase{"CtrlBackspace", "Backspace", kCtrl, byte(127)},
        KeyCase{"Tab", "Tab", kNone, byte(9)}, KeyCase{"ShiftTab", "Tab", kShift, scan(15)},
        KeyCase{"Escape", "Escape", kNone, byte(27)}, KeyCase{"Up", "ArrowUp", kNone, scan(72)},
        KeyCase{"Down", "ArrowDown", kNone, scan(80)},
        KeyCase{"Left", "ArrowLeft", kNone, scan(75)},
        KeyCase{"Right", "ArrowRight", kNone, scan(77)}, KeyCase{"Home", "Home", kNone, scan(71)},
        KeyCase{"End", "End", kNone, scan(79)}, KeyCase{"PageUp", "PageUp", kNone, scan(73)},
        KeyCase{"PageDown", "PageDown", kNone, scan(81)},
        KeyCase{"Insert", "Insert", kNone, scan(82)}, KeyCase{"Delete", "Delete", kNone, scan(83)},
        KeyCase{"ShiftLeftIsLeft", "ArrowLeft", kShift, scan(75)},
        KeyCase{"CtrlLeft", "ArrowLeft", kCtrl, scan(115)},
        KeyCase{"CtrlRight", "ArrowRight", kCtrl, scan(116)},
        KeyCase{"CtrlEnd", "End", kCtrl, scan(117)}, KeyCase{"CtrlHome", "Home", kCtrl, scan(119)},
        KeyCase{"CtrlPageUp", "PageUp", kCtrl, scan(132)},
        KeyCase{"CtrlPageDown", "PageDown", kCtrl, scan(118)},
        KeyCase{"CtrlUpIsUp", "ArrowUp", kCtrl, scan(72)}, KeyCase{"F1", "F1", kNone, scan(59)},
        KeyCase{"F10", "F10", kNone, scan(68)}, KeyCase{"F11", "F11", kNone, scan(133)},
        KeyCase{"F12", "F12", kNone, scan(134)}, KeyCase{"ShiftF1", "F1", kShift, scan(84)},
        KeyCase{"ShiftF10", "F10", kShift, scan(93)}, KeyCase{"CtrlF1", "F1", kCtrl, scan(94)},
        KeyCase{"AltF10", "F10", kAlt, scan(113)},
        KeyCase{"AltBeatsCtrl", "F10", kCtrlAlt, scan(113)},
        KeyCase{"ShiftF11", "F11", kShift, scan(135)}, KeyCase{"CtrlF11", "F11", kCtrl, scan(137)},
        KeyCase{"AltF11", "F11", kAlt, scan(139)}, KeyCase{"ShiftF12", "F12", kShift, scan(136)},
        KeyCase{"CtrlF12", "F12", kCtrl, scan(138)}, KeyCase{"AltF12", "F12", kAlt, scan(140)},
        KeyCase{"CtrlPauseIsBreak", "Pause", kCtrl, scan(0)},
        KeyCase{"CancelIsBreak", "Cancel", kCtrl, scan(0)},
        KeyCase{"CtrlScrollLockIsBreak", "ScrollLock", kCtrl, scan(0)},
        KeyCase{"PauseAloneGivesNothing", "Pause", kNone, ""},
        KeyCase{"ShiftAloneGivesNothing", "Shift", kShift, ""},
        KeyCase{"DeadKeyGivesNothing", "Dead", kNone, ""},
        KeyCase{"UnidentifiedGivesNothing", "Unidentified", kNone, ""},
        KeyCase{"EmptyGivesNothing", "", kNone, ""},
        KeyCase{"MalformedGivesNothing", "\xc3", kNone, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

// Ctrl keeps the low five bits of the character: "a" gives 1, "Z" 26, "[" (91) 27. The keys 6 and
// - stand for ^ (94) and _ (95), hence 30 and 31. Alt gives a number by the key's place on the
// keyboard, not by the alphabet: Q to P are 16 to 25, A to L 30 to 38, Z to M 44 to 50, and the
// digit row runs from 120 for 1 to 131 for =. With both held, Alt's meaning wins where there is
// one, so "b" gives 48; "[" has none here and gives Ctrl's 27.
INSTANTIATE_TEST_SUITE_P(
    Combinations, PcKeys,
    ::testing::Values(KeyCase{"CtrlA", "a", kCtrl, byte(1)}, KeyCase{"CtrlC", "c", kCtrl, byte(3)},
                      KeyCase{"CtrlShiftZ", "Z", kCtrlShift, byte(26)},
                      KeyCase{"CtrlLeftBracket", "[", kCtrl, byte(27)},
                      KeyCase{"CtrlBackslash", "\\", kCtrl, byte(28)},
                      KeyCase{"CtrlRightBracket", "]", kCtrl, byte(29)},
                      KeyCase{"CtrlSixIsCaret", "6", kCtrl, byte(30)},
                      KeyCase{"CtrlMinusIsUnderscore", "-", kCtrl, byte(31)},
                      KeyCase{"CtrlUmlautGivesNothing", "ä", kCtrl, ""},
                      KeyCase{"CtrlDigitGivesNothing", "1", kCtrl, ""},
                      // Ctrl+2 is Ctrl+@ (the byte 0 a terminal sends), a key without a
                      // character on the PC.
                      KeyCase{"CtrlTwoIsAKeyWithoutCharacter", "2", kCtrl, scan(3)},
                      KeyCase{"AltQ", "q", kAlt, scan(16)}, KeyCase{"AltP", "p", kAlt, scan(25)},
                      KeyCase{"AltA", "a", kAlt, scan(30)}, KeyCase{"AltL", "l", kAlt, scan(38)},
                      KeyCase{"AltShiftZ", "Z", kAlt, scan(44)},
                      KeyCase{"AltM", "m", kAlt, scan(50)}, KeyCase{"Alt1", "1", kAlt, scan(120)},
                      KeyCase{"Alt9", "9", kAlt, scan(128)}, KeyCase{"Alt0", "0", kAlt, scan(129)},
                      KeyCase{"AltMinus", "-", kAlt, scan(130)},
                      KeyCase{"AltEquals", "=", kAlt, scan(131)},
                      KeyCase{"CtrlAltLetterIsAltLetter", "b", kCtrlAlt, scan(48)},
                      KeyCase{"CtrlAltMinusIsAltMinus", "-", kCtrlAlt, scan(130)},
                      KeyCase{"CtrlAltBracketIsCtrlBracket", "[", kCtrlAlt, byte(27)},
                      KeyCase{"AltUmlautGivesNothing", "ö", kAlt, ""},
                      KeyCase{"AltCommaGivesNothing", ",", kAlt, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace bigdeal
