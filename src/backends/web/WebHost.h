// The web page's host: the console drawn into the page's canvas, its text rows into the page
// for screen readers, keys from the page's keyboard events. Its waits hand the processor back to
// the browser until a key arrives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/shared/FramePicture.h"
#include "backends/shared/KeyQueue.h"
#include "host/Host.h"
#include "pc/PcKeyboard.h"
#include "speech/Announcer.h"

namespace bigdeal::web {

class WebHost : public Host {
  public:
    /// The clock reads `time` when the page gives one, the local time otherwise.
    explicit WebHost(std::optional<TimeOfDay> time) : time_(time) {}
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void present(const Frame& frame) override;
    KeyInput pollKey() override;
    KeyInput waitKey() override;
    void discardTypedAhead() override { queue_.clear(); }
    void bell() override;
    bool isInteractive() const override { return true; }
    /// Sleeps without blocking the page, which keeps drawing and taking events meanwhile.
    void pause(std::chrono::milliseconds duration) override;
    void restore() override { endInput(); }
    /// From now on the show finds its input over, as at the end of a script.
    void endInput();
    TimeOfDay clock() const override { return time_ ? *time_ : localTimeOfDay(); }

    /// A key press from the page; true when it gave the show a key text, so that the page
    /// keeps the browser from acting on it too.
    bool keyDown(std::string_view key, KeyModifiers modifiers);
    /// Characters that the page's text input received (a composition, an on-screen keyboard):
    /// one key per character of code page 437, the others dropped. The number of keys queued.
    int typeText(std::string_view utf8);

  private:
    std::optional<TimeOfDay> time_;
    KeyQueue queue_;
    FramePicture picture_;         ///< the frame as RGBA, as the canvas takes it
    std::string text_;             ///< the frame's text rows, for screen readers
    speech::Announcer announcer_;  ///< what the page's live region says of each frame
};

}  // namespace bigdeal::web
