// The desktop's keyboard as the PC keyboard of the machine: SDL key presses and typed text
// become key texts (one code page 437 byte, or the byte 0 and a PC scan code), and a few keys
// act on the window instead of reaching the show.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace bigdeal::window {

/// What a key does to the window itself; such keys never reach the show.
enum class WindowCommand { None, ToggleFullscreen, SaveScreenshot, ToggleBell };

/// The result of one key press: at most one key text or one window command.
struct KeyPress {
    std::string keyText;  ///< empty when the press gives no key of its own
    WindowCommand command = WindowCommand::None;
};

/// Turns key presses and text input into key texts. Characters come from the text input, so
/// that layouts, AltGr and dead keys work; keys that the text input also reports (Alt+letter,
/// for one) are taken from the press, and the text that follows such a press is dropped so
/// that no key arrives twice.
class KeyTranslator {
  public:
    /// A key press, repeats included.
    KeyPress keyDown(const SDL_Keysym& key, bool repeat);
    /// Characters typed (UTF-8): one key text per character of code page 437, none for a
    /// character the code page lacks or for text that belongs to a press already delivered.
    std::vector<std::string> textInput(std::string_view utf8);

  private:
    bool dropNextText_ = false;
};

}  // namespace bigdeal::window
