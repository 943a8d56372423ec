#include "backends/web/WebHost.h"

#include <emscripten/emscripten.h>

#include "pc/Cp437.h"

namespace bigdeal::web {

namespace {

// The page's side of the host, in page.js.
EM_JS(void, showPicture,
      (const std::uint32_t* rgba, int width, int height, int waitKind, const char* text,
       int cursorRow),
      { bigdealPage.showPicture(rgba, width, height, waitKind, UTF8ToString(text), cursorRow); });
EM_JS(void, ringBell, (), { bigdealPage.bell(); });
EM_ASYNC_JS(void, sleepUntilKey, (), { await bigdealPage.sleepUntilKey(); });
EM_ASYNC_JS(void, sleepFor, (int milliseconds), { await bigdealPage.pause(milliseconds); });

/// What the page reports to whoever watches it; the numbers of `WaitKind`.
int waitNumber(WaitKind wait) {
    return static_cast<int>(wait);
}

/// The rows as a screen reader should read them, one line each: a cell that shows no
/// character (a picture, half a glyph) reads as a blank.
void appendRows(std::string& text, const Frame& frame) {
    if (frame.cells.size() != static_cast<std::size_t>(frame.rows * frame.columns)) {
        return;
    }
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column) {
            const char32_t character =
                frame.cells[static_cast<std::size_t>(row * frame.columns + column)].character;
            appendUtf8(text, character == U'\uFFFD' ? U' ' : character);
        }
        text += '\n';
    }
}

}  // namespace

void WebHost::present(const Frame& frame) {
    paintFramePicture(frame, PixelOrder::Rgba, picture_);
    text_.clear();
    if (frame.modeNumber != 0) {
        appendRows(text_, frame);
    }
    showPicture(picture_.pixels.data(), picture_.width, picture_.height, waitNumber(frame.wait),
                text_.c_str(), frame.cursorRow);
}

KeyInput WebHost::pollKey() {
    return queue_.take();
}

KeyInput WebHost::waitKey() {
    while (queue_.waiting()) {
        sleepUntilKey();
    }
    return queue_.take();
}

void WebHost::bell() {
    ringBell();
}

void WebHost::pause(std::chrono::milliseconds duration) {
    sleepFor(static_cast<int>(duration.count()));
}

void WebHost::endInput() {
    queue_.end();
}

bool WebHost::keyDown(std::string_view key, KeyModifiers modifiers) {
    std::string keyText = pcKeyText(key, modifiers);
    if (keyText.empty() || queue_.ended()) {
        return false;
    }
    queue_.push(std::move(keyText));
    return true;
}

int WebHost::typeText(std::string_view utf8) {
    if (queue_.ended()) {
        return 0;
    }
    int count = 0;
    for (const char byte : utf8ToCp437(utf8)) {
        queue_.push(std::string(1, byte));
        ++count;
    }
    return count;
}

}  // namespace bigdeal::web
