// The key map of the PC keyboard, shared by the hosts that read a desktop's or a browser's
// keys: a key press, named as a web page names it, becomes a key text (one code page 437 byte,
// or the byte 0 and a PC scan code).
#pragma once

#include <string>
#include <string_view>

namespace bigdeal {

/// The shift keys held with a key. AltGr counts as neither Ctrl nor Alt: a caller leaves both
/// clear while it is held, so that "@" and "€" on a German layout are typed as characters.
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

/// The key text of one key press, or the empty text when the key gives the show nothing (a
/// shift key alone, a character that code page 437 lacks, a name it does not know).
///
/// `key` is what a browser's `KeyboardEvent.key` holds: the character the key types ("a",
/// "Ä", "@") or the key's name ("Enter", "ArrowLeft", "F1", "Backspace"). Letters with Ctrl
/// or Alt follow the layout (Ctrl+Z is the key marked Z); the digit row, minus, equals, the
/// brackets and the backslash with Ctrl or Alt act by their place, and are named by the
/// character at that place on a US keyboard.
std::string pcKeyText(std::string_view key, KeyModifiers modifiers);

}  // namespace bigdeal
