// The key poll and the key-waits: the host's queue of key texts as the show and the line
// editor read it.
#include "console/Console.h"
#include "pc/ScanCodes.h"

namespace bigdeal {

Text Console::pollKey() {
    for (;;) {
        KeyInput key = host_.pollKey();
        switch (key.kind) {
            case KeyInput::Kind::End:
                endProgram();
            case KeyInput::Kind::None:
                return {};
            case KeyInput::Kind::Key:
                if (key.text != keyText(ScanCode::Break)) {
                    return std::move(key.text);
                }
                break;
        }
    }
}

void Console::waitForKey(std::string_view letter) {
    present(WaitKind::Key, letter.empty() ? '\0' : letter.front());
    // Blocking on the host's next key instead of polling in a loop drops the same keys and
    // leaves an idle game without any load on the processor. Ctrl+Break never equals the
    // letter, so it is dropped like every other key.
    for (;;) {
        const KeyInput key = host_.waitKey();
        if (key.kind == KeyInput::Kind::End) {
            endProgram();
        }
        if (key.kind == KeyInput::Kind::Key && key.text == letter) {
            return;
        }
    }
}

KeyInput Console::waitEditKey(const EditCursor& cursor) {
    // Only a host that takes frames while a line is edited sees the cursor; for any other the
    // cursor would be drawn and removed again around the wait for nothing.
    const bool shown = host_.wantsEditFrames();
    if (shown) {
        invertEditCursor(cursor);
        present(WaitKind::Edit, '\0', cursor);
    }
    KeyInput key = host_.waitKey();
    if (shown) {
        invertEditCursor(cursor);
    }
    return key;
}

KeyInput Console::pollEditKey() {
    return host_.pollKey();
}

void Console::bell() {
    host_.bell();
}

}  // namespace bigdeal
