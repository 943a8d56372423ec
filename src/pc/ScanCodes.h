// The scan codes of the machine's keyboard: a key without a character reaches the console as
// the byte 0 and one of these. Like code page 437 for the characters, they are the machine's,
// so the console owns them; every host that reads keys and the line editor name them here.
#pragma once

#include <cstdint>
#include <string>

namespace bigdeal {

/// The scan codes of the PC keyboard that keys without a character give, by the key and the
/// shift key held with it.
enum class ScanCode : std::uint8_t {
    Break = 0,  ///< Ctrl+Break
    CtrlTwo = 3,
    ShiftTab = 15,

    AltQ = 16,
    AltW = 17,
    AltE = 18,
    AltR = 19,
    AltT = 20,
    AltY = 21,
    AltU = 22,
    AltI = 23,
    AltO = 24,
    AltP = 25,
    AltA = 30,
    AltS = 31,
    AltD = 32,
    AltF = 33,
    AltG = 34,
    AltH = 35,
    AltJ = 36,
    AltK = 37,
    AltL = 38,
    AltZ = 44,
    AltX = 45,
    AltC = 46,
    AltV = 47,
    AltB = 48,
    AltN = 49,
    AltM = 50,

    F1 = 59,
    F2 = 60,
    F3 = 61,
    F4 = 62,
    F5 = 63,
    F6 = 64,
    F7 = 65,
    F8 = 66,
    F9 = 67,
    F10 = 68,

    Home = 71,
    Up = 72,
    PageUp = 73,
    Left = 75,
    Right = 77,
    End = 79,
    Down = 80,
    PageDown = 81,
    Insert = 82,
    Delete = 83,

    ShiftF1 = 84,
    ShiftF2 = 85,
    ShiftF3 = 86,
    ShiftF4 = 87,
    ShiftF5 = 88,
    ShiftF6 = 89,
    ShiftF7 = 90,
    ShiftF8 = 91,
    ShiftF9 = 92,
    ShiftF10 = 93,
    CtrlF1 = 94,
    CtrlF2 = 95,
    CtrlF3 = 96,
    CtrlF4 = 97,
    CtrlF5 = 98,
    CtrlF6 = 99,
    CtrlF7 = 100,
    CtrlF8 = 101,
    CtrlF9 = 102,
    CtrlF10 = 103,
    AltF1 = 104,
    AltF2 = 105,
    AltF3 = 106,
    AltF4 = 107,
    AltF5 = 108,
    AltF6 = 109,
    AltF7 = 110,
    AltF8 = 111,
    AltF9 = 112,
    AltF10 = 113,

    CtrlLeft = 115,
    CtrlRight = 116,
    CtrlEnd = 117,
    CtrlPageDown = 118,
    CtrlHome = 119,

    Alt1 = 120,
    Alt2 = 121,
    Alt3 = 122,
    Alt4 = 123,
    Alt5 = 124,
    Alt6 = 125,
    Alt7 = 126,
    Alt8 = 127,
    Alt9 = 128,
    Alt0 = 129,
    AltMinus = 130,
    AltEquals = 131,

    CtrlPageUp = 132,

    F11 = 133,
    F12 = 134,
    ShiftF11 = 135,
    ShiftF12 = 136,
    CtrlF11 = 137,
    CtrlF12 = 138,
    AltF11 = 139,
    AltF12 = 140,
};

/// The key text of a key without a character: the byte 0 and the scan code.
inline std::string keyText(ScanCode code) {
    return std::string{'\0', static_cast<char>(code)};
}

}  // namespace bigdeal
