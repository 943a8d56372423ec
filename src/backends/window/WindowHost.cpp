// The window host: SDL's video and events, the window view, the bell and the key queue.
#include "backends/window/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "backends/shared/KeyQueue.h"
#include "backends/window/Bell.h"
#include "backends/window/DesktopPresence.h"
#include "backends/window/InputWatch.h"
#include "backends/window/KeyTranslator.h"
#include "backends/window/Picture.h"
#include "backends/window/ScreenReaderPresence.h"
#include "backends/window/Screenshot.h"
#include "backends/window/SpeechService.h"
#include "backends/window/WindowSize.h"
#include "backends/window/WindowView.h"
#include "speech/Announcer.h"

namespace bigdeal {

namespace {

using namespace window;

/// How long a wait sleeps at a time while the bell still sounds, so that the sound device is
/// paused soon after the tone.
constexpr int kBellWaitMs = 50;

/// How long the typing of a line pauses before the typed line is said, as the page does.
constexpr std::chrono::milliseconds kTypingPause{700};

using Clock = std::chrono::steady_clock;

/// The event that tells a wait that the input watched beside the window has some; the window
/// pushes no other event of its own.
constexpr std::uint32_t kInputEvent = SDL_USEREVENT;

/// SDL turns SIGTERM into the quit event that closing the window sends; this tells the two
/// apart. Closing the window is the player's way out, a signal to end is none: the program
/// ends by the signal once the window is gone.
volatile std::sig_atomic_t terminated = 0;
/// SDL's handler, which queues the quit event.
struct sigaction sdlTerminate {};

void onTerminate(int signal) {
    terminated = 1;
    sdlTerminate.sa_handler(signal);
}

/// Puts `onTerminate` in front of the handler that SDL_Init installed for SIGTERM, if it did.
void noteTermination() {
    ::sigaction(SIGTERM, nullptr, &sdlTerminate);
    if (sdlTerminate.sa_handler == SIG_DFL || sdlTerminate.sa_handler == SIG_IGN ||
        (sdlTerminate.sa_flags & SA_SIGINFO) != 0) {
        return;
    }
    struct sigaction action = sdlTerminate;
    action.sa_handler = onTerminate;
    ::sigaction(SIGTERM, &action, nullptr);
}

/// Gives SIGTERM its default action back once SDL is gone, if `noteTermination` took it.
void forgetTermination() {
    struct sigaction action {};
    if (::sigaction(SIGTERM, nullptr, &action) == 0 && action.sa_handler == onTerminate) {
        action.sa_handler = SIG_DFL;
        ::sigaction(SIGTERM, &action, nullptr);
    }
}

class WindowHost : public Host {
  public:
    WindowHost(std::unique_ptr<WindowView> view, std::unique_ptr<SpeechService> speech)
        : view_(std::move(view)), speech_(std::move(speech)) {
        SDL_StartTextInput();
    }
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;
    ~WindowHost() override { restore(); }

    void present(const Frame& frame) override {
        if (!view_) {
            return;
        }
        view_->show(argbPictureOf(frame));
        if (speech_) {
            speak(frame);
        }
    }

    KeyInput pollKey() override {
        SDL_Event event;
        while (queue_.waiting() && SDL_PollEvent(&event) != 0) {
            handle(event);
        }
        settleBell();
        sayTypedLineWhenDue();
        return takeKey();
    }

    KeyInput waitKey() override { return waitKeyOr(nullptr); }

    KeyInput waitKeyOrInput(int fd) override {
        if (queue_.ended()) {
            return takeKey();
        }
        const InputWatch watch(fd, kInputEvent);
        return waitKeyOr(&watch);
    }

    void discardTypedAhead() override {
        if (view_) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
        }
        translator_ = KeyTranslator{};
        queue_.clear();
    }

    void bell() override {
        if (view_ && !bellMuted_) {
            bell_.ring();
        }
    }

    bool isInteractive() const override { return true; }
    /// The window shows pixels only; the text grid is read only to be said.
    bool wantsCellReadings() const override { return speech_ != nullptr; }

    void restore() override {
        if (!view_) {
            return;
        }
        bell_.close();
        speech_.reset();
        SDL_StopTextInput();
        view_.reset();
        SDL_Quit();
        forgetTermination();
        queue_.end();
    }

  private:
    /// The next key, or None once the watched input (nullptr: none) has some.
    KeyInput waitKeyOr(const InputWatch* input) {
        while (queue_.waiting() && (input == nullptr || !input->ready())) {
            SDL_Event event;
            const int timeoutMs = wakeAfterMs();
            int got =
                timeoutMs >= 0 ? SDL_WaitEventTimeout(&event, timeoutMs) : SDL_WaitEvent(&event);
            if (got != 0) {
                handle(event);
            } else if (timeoutMs < 0) {
                // The event queue failed, which no later wait would mend.
                queue_.end();
            }
            settleBell();
            sayTypedLineWhenDue();
        }
        return takeKey();
    }

    KeyInput takeKey() {
        if (queue_.ended() && terminated != 0) {
            throw EndingSignal(SIGTERM);
        }
        return queue_.take();
    }

    void settleBell() {
        if (view_) {
            bell_.settle();
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                // Closing the window or a signal to stop ends the show at once; the keys
                // still queued no longer matter.
                queue_.end();
                break;
            case SDL_KEYDOWN:
                handleKey(translator_.keyDown(event.key.keysym, event.key.repeat != 0));
                break;
            case SDL_TEXTINPUT:
                for (std::string& key : translator_.textInput(event.text.text)) {
                    queue_.push(std::move(key));
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    view_->redraw();
                }
                break;
            case SDL_DISPLAYEVENT:
                // A display attached or taken away changes how big the window may be.
                view_->redraw();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                view_->rebuild();
                break;
            default:
                break;
        }
    }

    void handleKey(KeyPress press) {
        switch (press.command) {
            case WindowCommand::ToggleFullscreen:
                view_->toggleFullscreen();
                return;
            case WindowCommand::SaveScreenshot:
                saveShot();
                return;
            case WindowCommand::ToggleBell:
                bellMuted_ = !bellMuted_;
                return;
            case WindowCommand::None:
                break;
        }
        if (!press.keyText.empty()) {
            queue_.push(std::move(press.keyText));
        }
    }

    void saveShot() {
        // The picture as the window shows it, within sizes that keep a tiny or hidden window's
        // picture readable and a huge window's quick to save.
        PixelSize size = screenshotSize(view_->pictureArea().width, view_->picture().width);
        std::error_code ignored;
        std::string error;
        if (!saveScreenshot(sharpScale(rgbOf(view_->picture()), size.width, size.height),
                            std::filesystem::current_path(ignored), error)) {
            std::fprintf(stderr, "bigdeal: %s\n", error.c_str());
        }
    }

    /// Says what the frame brings: a wait's announcement at once, the typed line once the
    /// typing pauses.
    void speak(const Frame& frame) {
        speech::Announcement said = announcer_.next(frame);
        switch (said.kind) {
            case speech::Announcement::Kind::Wait:
            case speech::Announcement::Kind::End:
                typedLine_.clear();
                speech_->say(said.text);
                break;
            case speech::Announcement::Kind::TypedLine:
                typedLine_ = std::move(said.text);
                typedLineDue_ = Clock::now() + kTypingPause;
                break;
            case speech::Announcement::Kind::None:
                break;
        }
    }

    void sayTypedLineWhenDue() {
        if (!typedLine_.empty() && Clock::now() >= typedLineDue_) {
            speech_->say(typedLine_);
            typedLine_.clear();
        }
    }

    /// How long a wait for events may sleep: until the bell is to be settled or the typed
    /// line is due; −1 for as long as no event comes.
    int wakeAfterMs() const {
        int timeoutMs = bell_.sounding() ? kBellWaitMs : -1;
        if (!typedLine_.empty()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(typedLineDue_ - Clock::now());
            const int leftMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
            timeoutMs = timeoutMs < 0 ? leftMs : std::min(timeoutMs, leftMs);
        }
        return timeoutMs;
    }

    std::unique_ptr<WindowView> view_;
    std::unique_ptr<SpeechService> speech_;  ///< when the window speaks
    speech::Announcer announcer_;
    std::string typedLine_;  ///< to be said once the typing pauses; empty: nothing
    Clock::time_point typedLineDue_{};
    Bell bell_;
    KeyTranslator translator_;
    KeyQueue queue_;
    bool bellMuted_ = false;  ///< the person silenced the bell with its key
};

}  // namespace

namespace {

/// SDL falls back to drivers that show nothing (offscreen, dummy) or that take over the whole
/// console (KMSDRM) when there is no desktop; those are no window unless asked for by name.
bool isDesktopDriver(const char* driver) {
    if (isSetInEnvironment("SDL_VIDEODRIVER")) {
        return true;
    }
    const std::string name = driver != nullptr ? driver : "";
    return name != "offscreen" && name != "dummy" && name != "KMSDRM" && name != "evdev";
}

/// Without a session bus, libdbus starts one for SDL (dbus-launch and a dbus-daemon) that
/// outlives the game; so where none is at the address given or at the user's own socket, the
/// address is one that reaches nothing. A desktop's bus is used as before.
void keepFromLaunchingABus() {
    if (isSetInEnvironment("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    if (runtime != nullptr && *runtime == '/' &&
        std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ignored)) {
        return;
    }
    // A string of the program's own put in place, not a copy made by setenv: the leak check of
    // the sanitizer builds crashed at exit after the copy.
    static char noBus[] = "DBUS_SESSION_BUS_ADDRESS=disabled:";
    ::putenv(noBus);
}

/// The speech service when the window speaks: when asked to, with a line on standard error if
/// it cannot, or by itself while the desktop's screen reader runs.
std::unique_ptr<SpeechService> speechFor(const WindowOptions& options) {
    if (options.speech != WindowSpeech::Asked && !screenReaderRuns()) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<SpeechService> speech = SpeechService::open(error);
    if (!speech && options.speech == WindowSpeech::Asked) {
        std::fprintf(stderr, "bigdeal: %s; the show plays without speech\n", error.c_str());
    }
    return speech;
}

}  // namespace

std::unique_ptr<Host> openWindowHost(const WindowOptions& options, std::string& error) {
#ifdef __linux__
    if (!mayReachDesktop()) {
        error = kNoDisplayMessage;
        return nullptr;
    }
    if (!isSetInEnvironment("SDL_VIDEODRIVER") && !isSetInEnvironment("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
#endif
    // A game that waits for a key for an hour should let the desktop blank the screen, and a
    // window that is seldom redrawn has no use for bypassing the compositor.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    keepFromLaunchingABus();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                "; run on a desktop, or play with --terminal";
        return nullptr;
    }
    if (!isDesktopDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        error =
            "cannot open a window: no desktop display answers; check DISPLAY or "
            "WAYLAND_DISPLAY, or play with --terminal";
        return nullptr;
    }
    std::unique_ptr<WindowView> view = WindowView::open(error);
    if (!view) {
        SDL_Quit();
        return nullptr;
    }
    noteTermination();
    return std::make_unique<WindowHost>(std::move(view), speechFor(options));
}

}  // namespace bigdeal
