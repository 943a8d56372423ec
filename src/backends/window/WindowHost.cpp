// The window host: SDL's video and events, the window view, the bell and the key queue.
#include "backends/window/WindowHost.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <system_error>

#include "backends/window/Bell.h"
#include "backends/window/DesktopPresence.h"
#include "backends/window/InputWatch.h"
#include "backends/window/KeyTranslator.h"
#include "backends/window/Picture.h"
#include "backends/window/Screenshot.h"
#include "backends/window/WindowSize.h"
#include "backends/window/WindowView.h"

namespace bigdeal {

namespace {

using namespace window;

/// How long a wait sleeps at a time while the bell still sounds, so that the sound device is
/// paused soon after the tone.
constexpr int bellWaitMs = 50;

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
    explicit WindowHost(std::unique_ptr<WindowView> view) : view_(std::move(view)) {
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
    }

    KeyInput pollKey() override {
        SDL_Event event;
        while (queue_.empty() && !ended_ && SDL_PollEvent(&event) != 0) {
            handle(event);
        }
        settleBell();
        return takeKey();
    }

    KeyInput waitKey() override { return waitKeyOr(nullptr); }

    KeyInput waitKeyOrInput(int fd) override {
        if (ended_) {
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
        if (view_) {
            bell_.ring();
        }
    }

    bool isInteractive() const override { return true; }
    /// The window shows pixels only; the text grid is never read.
    bool wantsCellReadings() const override { return false; }

    void restore() override {
        if (!view_) {
            return;
        }
        bell_.close();
        SDL_StopTextInput();
        view_.reset();
        SDL_Quit();
        forgetTermination();
        ended_ = true;
        queue_.clear();
    }

  private:
    /// The next key, or None once the watched input (nullptr: none) has some.
    KeyInput waitKeyOr(const InputWatch* input) {
        while (queue_.empty() && !ended_ && (input == nullptr || !input->ready())) {
            SDL_Event event;
            bool sounding = bell_.sounding();
            int got = sounding ? SDL_WaitEventTimeout(&event, bellWaitMs) : SDL_WaitEvent(&event);
            if (got != 0) {
                handle(event);
            } else if (!sounding) {
                // The event queue failed, which no later wait would mend.
                ended_ = true;
            }
            settleBell();
        }
        return takeKey();
    }

    KeyInput takeKey() {
        if (ended_ && terminated != 0) {
            throw EndingSignal(SIGTERM);
        }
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
                ended_ = true;
                queue_.clear();
                break;
            case SDL_KEYDOWN:
                handleKey(translator_.keyDown(event.key.keysym, event.key.repeat != 0));
                break;
            case SDL_TEXTINPUT:
                for (std::string& key : translator_.textInput(event.text.text)) {
                    queue_.push_back(std::move(key));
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
            case WindowCommand::None:
                break;
        }
        if (!press.keyText.empty()) {
            queue_.push_back(std::move(press.keyText));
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

    std::unique_ptr<WindowView> view_;
    Bell bell_;
    KeyTranslator translator_;
    std::deque<std::string> queue_;
    bool ended_ = false;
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

}  // namespace

std::unique_ptr<Host> openWindowHost(std::string& error) {
#ifdef __linux__
    if (!mayReachDesktop()) {
        error = noDisplayMessage;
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
    return std::make_unique<WindowHost>(std::move(view));
}

}  // namespace bigdeal
