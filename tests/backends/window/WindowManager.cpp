// Openbox is ready once it names its check window on the root, as window managers that follow
// the desktop conventions do, and shows a window that asks to be shown; the panel is a dock
// window with a strut, as taskbars make theirs.
#include "WindowManager.h"

#include <X11/Xatom.h>

#include <array>
#include <chrono>
#include <thread>

#include "support/TimeLimits.h"

namespace bigdeal::support {

namespace {

/// Polls until the condition holds, up to the settle limit.
template <typename Condition>
bool awaitCondition(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + settleLimit();
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

WindowManager::WindowManager(const VirtualDisplay& display, const std::filesystem::path& home)
    : display_(display) {
    const std::filesystem::path nothing = home / "no-programs";
    std::filesystem::create_directories(nothing);
    program_ = std::make_unique<SpawnedProgram>(Launch{
        .program = "openbox",
        .environment = desktopEnvironment(
            {"DISPLAY=" + display.name(), "HOME=" + home.string(), "PATH=" + nothing.string()}),
        .folder = home,
        .ownGroup = true});
    Display* connection = display.connection();
    const Window root = DefaultRootWindow(connection);
    const bool named =
        program_->started() && awaitCondition([&] {
            auto check = display_.property(root, "_NET_SUPPORTING_WM_CHECK");
            return !check.empty() &&
                   display_.property(check.front(), "_NET_SUPPORTING_WM_CHECK") == check;
        });
    // It names itself before it takes requests, and drops those that come in between: it
    // manages the display once a window asked for again and again is shown.
    const Window probe = XCreateSimpleWindow(connection, root, 0, 0, 1, 1, 0, 0, 0);
    managing_ = named && awaitCondition([&] {
                    XMapWindow(connection, probe);
                    XSync(connection, False);
                    XWindowAttributes attributes{};
                    return XGetWindowAttributes(connection, probe, &attributes) != 0 &&
                           attributes.map_state == IsViewable;
                });
    XDestroyWindow(connection, probe);
    XFlush(connection);
}

WindowManager::~WindowManager() {
    if (panel_ != 0) {
        XDestroyWindow(display_.connection(), panel_);
        XFlush(display_.connection());
    }
}

bool WindowManager::addPanel(int height) {
    Display* connection = display_.connection();
    const int screen = DefaultScreen(connection);
    const int width = DisplayWidth(connection, screen);
    const int screenHeight = DisplayHeight(connection, screen);
    panel_ =
        XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, screenHeight - height,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    Atom type = XInternAtom(connection, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(connection, panel_, XInternAtom(connection, "_NET_WM_WINDOW_TYPE", False),
                    XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    // Left, right, top and bottom, then where along each edge the strut lies.
    std::array<long, 12> strut{0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(connection, panel_, XInternAtom(connection, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(strut.data()), 12);
    XChangeProperty(connection, panel_, XInternAtom(connection, "_NET_WM_STRUT", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(strut.data()), 4);
    XMapWindow(connection, panel_);
    XFlush(connection);
    const Window root = RootWindow(connection, screen);
    return awaitCondition([&] {
        auto area = display_.property(root, "_NET_WORKAREA");
        return area.size() >= 4 && static_cast<int>(area[3]) == screenHeight - height;
    });
}

}  // namespace bigdeal::support
