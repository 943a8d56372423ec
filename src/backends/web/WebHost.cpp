#include "backends/web/WebHost.h"

#include <emscripten/emscripten.h>

#include "pc/Cp437.h"

namespace bigdeal::web {

namespace {

// The page's side of the host, in page.js. A picture comes as its RGBA pixels with the
// rectangle of them that changed since the picture before.
EM_JS(void, showPicture,
      (const std::uint32_t* rgba, int width, int height, int changedLeft, int changedTop,
       int changedWidth, int changedHeight, int waitKind, const char* text, int announcementKind,
       const char* announcement),
      {
          bigdealPage.showPicture(rgba, width, height, changedLeft, changedTop, changedWidth,
                                  changedHeight, waitKind, UTF8ToString(text), announcementKind,
                                  UTF8ToString(announcement));
      });
EM_JS(void, ringBell, (), { bigdealPage.bell(); });
EM_ASYNC_JS(void, sleepUntilKey, (), { await bigdealPage.sleepUntilKey(); });
EM_ASYNC_JS(void, sleepFor, (int milliseconds), { await bigdealPage.pause(milliseconds); });

/// What the page reports to whoever watches it; the numbers of `WaitKind`.
int waitNumber(WaitKind wait) {
    return static_cast<int>(wait);
}

/// How the page says an announcement; the numbers of `Announcement::Kind`.
int announcementNumber(speech::Announcement::Kind kind) {
    return static_cast<int>(kind);
}

/// The rows as a screen reader reads them, one line each, without the pictures' cells.
void appendRows(std::string& text, const Frame& frame) {
    for (int row = 1; row <= frame.rows; ++row) {
        text += speech::spokenRow(frame, row);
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
    const speech::Announcement said = announcer_.next(frame);
    const PixelRect& changed = picture_.changed;
    showPicture(picture_.pixels.data(), picture_.width, picture_.height, changed.x, changed.y,
                changed.width, changed.height, waitNumber(frame.wait), text_.c_str(),
                announcementNumber(said.kind), said.text.c_str());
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
