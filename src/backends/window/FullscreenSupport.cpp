// On X a window manager that follows the desktop conventions announces itself on the root
// window: a check window named there names itself again, and the root lists the window
// states it acts on. Only the full-screen state matters here.
#include "backends/window/FullscreenSupport.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

namespace bigdeal::window {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

/// While alive, X errors are ignored instead of ending the program: a window manager that was
/// killed leaves the root naming a check window that is gone.
class IgnoredXErrors {
  public:
    explicit IgnoredXErrors(Display* display)
        : display_(display), previous_(XSetErrorHandler(&ignore)) {}
    ~IgnoredXErrors() {
        // Errors of the requests made so far arrive before the handler is put back.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

  private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

/// A property of 32-bit items, whole; empty when it or the window is missing.
std::vector<unsigned long> property(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Xlib hands 32-bit items over as longs; 1024 of them is more than any list of states.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &actualFormat, &count, &remaining, &data) == Success &&
        data != nullptr) {
        if (actualType == type && actualFormat == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

bool windowManagerMakesFullscreen(Display* display) {
    IgnoredXErrors ignored(display);
    Window root = DefaultRootWindow(display);
    std::vector<unsigned long> check =
        property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty() ||
        property(display, check.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) != check) {
        return false;
    }
    std::vector<unsigned long> states = property(display, root, "_NET_SUPPORTED", XA_ATOM);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    return std::find(states.begin(), states.end(), fullscreen) != states.end();
}

}  // namespace

bool desktopMakesFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    return windowManagerMakesFullscreen(info.info.x11.display);
}

#else

bool desktopMakesFullscreen(SDL_Window*) {
    return true;
}

#endif

}  // namespace bigdeal::window
