#include "backends/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <array>

#include "pc/Cp437.h"

namespace bigdeal::web {

namespace {

// The start-up text screen is shown blank, whatever its cells hold, at the size of mode 9.
constexpr int blankTextWidth = 640;
constexpr int blankTextHeight = 350;

// The page's side of the host, in page.js.
EM_JS(void, showPicture,
      (const std::uint32_t* rgba, int width, int height, int waitKind, const char* text,
       int announcementKind, const char* announcement),
      {
          bigdealPage.showPicture(rgba, width, height, waitKind, UTF8ToString(text),
                                  announcementKind, UTF8ToString(announcement));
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

/// One palette colour as the canvas's RGBA bytes in memory.
std::uint32_t rgbaOf(const Rgb& colour) {
    return 0xff000000u | std::uint32_t{colour.blue} << 16 | std::uint32_t{colour.green} << 8 |
           colour.red;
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
    const bool hasPixels =
        frame.modeNumber != 0 && frame.widthPixels > 0 && frame.heightPixels > 0 &&
        frame.pixels.size() >= static_cast<std::size_t>(frame.widthPixels * frame.heightPixels);
    const int width = hasPixels ? frame.widthPixels : blankTextWidth;
    const int height = hasPixels ? frame.heightPixels : blankTextHeight;
    const auto count = static_cast<std::size_t>(width * height);
    if (!hasPixels) {
        picture_.assign(count, 0xff000000u);
    } else {
        std::array<std::uint32_t, 16> colours{};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = rgbaOf(frame.palette[i]);
        }
        picture_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            picture_[i] = colours[frame.pixels[i] & 15u];
        }
    }
    text_.clear();
    if (hasPixels) {
        appendRows(text_, frame);
    }
    const speech::Announcement said = announcer_.next(frame);
    showPicture(picture_.data(), width, height, waitNumber(frame.wait), text_.c_str(),
                announcementNumber(said.kind), said.text.c_str());
}

KeyInput WebHost::pollKey() {
    if (ended_) {
        return {KeyInput::Kind::End, {}};
    }
    if (queue_.empty()) {
        return {KeyInput::Kind::None, {}};
    }
    KeyInput key{KeyInput::Kind::Key, std::move(queue_.front())};
    queue_.pop_front();
    return key;
}

KeyInput WebHost::waitKey() {
    while (queue_.empty() && !ended_) {
        sleepUntilKey();
    }
    return pollKey();
}

void WebHost::bell() {
    ringBell();
}

void WebHost::pause(std::chrono::milliseconds duration) {
    sleepFor(static_cast<int>(duration.count()));
}

void WebHost::endInput() {
    ended_ = true;
    queue_.clear();
}

bool WebHost::keyDown(std::string_view key, KeyModifiers modifiers) {
    std::string keyText = pcKeyText(key, modifiers);
    if (keyText.empty() || ended_) {
        return false;
    }
    queue_.push_back(std::move(keyText));
    return true;
}

int WebHost::typeText(std::string_view utf8) {
    if (ended_) {
        return 0;
    }
    int count = 0;
    for (const char byte : utf8ToCp437(utf8)) {
        queue_.emplace_back(1, byte);
        ++count;
    }
    return count;
}

}  // namespace bigdeal::web
