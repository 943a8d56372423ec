// Xvfb started with -displayfd, so that it picks a free display number itself and says when it
// is ready; windows found and read with Xlib.
#include "VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <thread>

#include "support/RunProgram.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {

std::vector<std::string> desktopEnvironment(const std::vector<std::string>& requested) {
    // xdotool reads the text it types in the locale's encoding, and the tests' texts are
    // UTF-8: without a UTF-8 locale (none is set on a fresh machine) it types no umlaut.
    // Mesa's software renderer draws with a thread per processor by default: on a test
    // display they only compete with the other tests running beside it. Drawn on the
    // program's own thread, the pictures are the same.
    std::vector<std::string> settings = {"LC_ALL=C.UTF-8", "LP_NUM_THREADS=0"};
    settings.insert(settings.end(), requested.begin(), requested.end());
    return environmentWith(settings, {"WAYLAND_DISPLAY"});
}

int runTool(const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment) {
    return runCommand(arguments, environment).exitStatus;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    std::array<int, 2> ready{-1, -1};
    if (::pipe2(ready.data(), O_CLOEXEC) != 0) {
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = std::make_unique<SpawnedProgram>(Launch{
        .program = "Xvfb",
        .arguments = {"-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
        .environment = desktopEnvironment({}),
        .passed = {ready[1]}});
    ::close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    const int timeoutMs = static_cast<int>(settleLimit().count());
    while (server_->started() && ::poll(&wait, 1, timeoutMs) > 0) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        return;
    }
    name_ = ":" + number;
    connection_ = XOpenDisplay(name_.c_str());
}

VirtualDisplay::~VirtualDisplay() {
    if (connection_ != nullptr) {
        XCloseDisplay(connection_);
    }
    // Asked to end first, so that it removes its socket and lock file; killed if it does not.
    if (server_ && server_->sendSignal(SIGTERM)) {
        server_->exitWithin(settleLimit());
    }
}

namespace {

/// Asks about a window without letting a window that has gone end the test program.
class QuietErrors {
  public:
    QuietErrors() : previous_(XSetErrorHandler(&ignore)) {}
    ~QuietErrors() { XSetErrorHandler(previous_); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

  private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace

namespace {

/// The window's title: its _NET_WM_NAME, which some programs set alone, else its WM_NAME.
std::string titleOf(Display* connection, Window window) {
    std::string title;
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(connection, window, XInternAtom(connection, "_NET_WM_NAME", False), 0,
                           1024, False, XInternAtom(connection, "UTF8_STRING", False), &actualType,
                           &actualFormat, &count, &remaining, &data) == Success &&
        data != nullptr) {
        if (actualFormat == 8) {
            title.assign(reinterpret_cast<const char*>(data), count);
        }
        XFree(data);
    }
    char* name = nullptr;
    if (title.empty() && XFetchName(connection, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

/// The first window below `parent`, at any depth, that has this title and is shown: a window
/// manager puts each window into a frame of its own.
std::optional<Window> shownWindowBelow(Display* connection, Window parent,
                                       const std::string& title) {
    Window rootReturn = 0;
    Window parentReturn = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (XQueryTree(connection, parent, &rootReturn, &parentReturn, &children, &count) == 0) {
        return found;
    }
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (titleOf(connection, children[i]) == title &&
            XGetWindowAttributes(connection, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found = children[i];
        }
        if (!found) {
            found = shownWindowBelow(connection, children[i], title);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

std::optional<Window> VirtualDisplay::findWindow(const std::string& title, int timeoutMs) const {
    QuietErrors quiet;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (auto found = shownWindowBelow(connection_, DefaultRootWindow(connection_), title)) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

namespace {

/// The shift that brings a colour mask's lowest bit to bit 0.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

std::optional<std::pair<int, int>> VirtualDisplay::windowSize(Window window) const {
    QuietErrors quiet;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection_, window, &attributes) == 0) {
        return std::nullopt;
    }
    return std::pair{attributes.width, attributes.height};
}

std::optional<std::pair<int, int>> VirtualDisplay::windowPosition(Window window) const {
    QuietErrors quiet;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &x, &y,
                              &child) == 0) {
        return std::nullopt;
    }
    return std::pair{x, y};
}

bool VirtualDisplay::awaitGone(Window window, std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (windowSize(window)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

RgbPicture VirtualDisplay::capture(Window window) const {
    QuietErrors quiet;
    auto size = windowSize(window);
    if (!size) {
        return {};
    }
    auto [width, height] = *size;
    XImage* image = XGetImage(connection_, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    XSync(connection_, False);
    if (image == nullptr) {
        return {};
    }
    RgbPicture picture{width, height,
                       std::vector<std::uint8_t>(3 * static_cast<std::size_t>(width * height))};
    int redShift = shiftOf(image->red_mask);
    int greenShift = shiftOf(image->green_mask);
    int blueShift = shiftOf(image->blue_mask);
    std::size_t out = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            picture.rgb[out++] = static_cast<std::uint8_t>((pixel & image->red_mask) >> redShift);
            picture.rgb[out++] =
                static_cast<std::uint8_t>((pixel & image->green_mask) >> greenShift);
            picture.rgb[out++] = static_cast<std::uint8_t>((pixel & image->blue_mask) >> blueShift);
        }
    }
    XDestroyImage(image);
    return picture;
}

void VirtualDisplay::requestClose(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection_, window, False, NoEventMask, &event);
    XFlush(connection_);
}

bool VirtualDisplay::focus(Window window) const {
    QuietErrors quiet;
    auto deadline = std::chrono::steady_clock::now() + settleLimit();
    do {
        XSetInputFocus(connection_, window, RevertToParent, CurrentTime);
        XSync(connection_, False);
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(connection_, &focused, &revert);
        if (focused == window) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void VirtualDisplay::resize(Window window, int width, int height) const {
    XResizeWindow(connection_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(connection_);
}

void VirtualDisplay::move(Window window, int x, int y) const {
    XMoveWindow(connection_, window, x, y);
    XFlush(connection_);
}

Window VirtualDisplay::focused() const {
    Window window = 0;
    int revert = 0;
    XGetInputFocus(connection_, &window, &revert);
    // PointerRoot and None are no window of a program.
    return window == PointerRoot ? 0 : window;
}

std::vector<unsigned long> VirtualDisplay::property(Window window, const std::string& name) const {
    QuietErrors quiet;
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Xlib hands 32-bit items over as longs; 1024 of them is more than any property read here.
    if (XGetWindowProperty(connection_, window, XInternAtom(connection_, name.c_str(), False), 0,
                           1024, False, AnyPropertyType, &actualType, &actualFormat, &count,
                           &remaining, &data) == Success &&
        data != nullptr) {
        if (actualFormat == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

std::vector<std::string> VirtualDisplay::windowStates(Window window) const {
    std::vector<std::string> names;
    for (unsigned long atom : property(window, "_NET_WM_STATE")) {
        if (char* name = XGetAtomName(connection_, atom)) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

}  // namespace bigdeal::support
