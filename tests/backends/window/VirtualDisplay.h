// A virtual X display for the window tests: an Xvfb server of its own on a free display
// number, with a connection to look at its windows, and the X tools that type into them.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/window/Picture.h"
#include "support/SpawnedProgram.h"

namespace bigdeal::support {

using window::RgbPicture;

/// The environment of the test program with these variables set (NAME=value each), for the
/// programs and tools on a virtual display: X alone, and a UTF-8 locale.
std::vector<std::string> desktopEnvironment(const std::vector<std::string>& settings);

/// Runs a tool found on PATH and waits for it, as long as the settle limit at most; its exit
/// status, or −1 when it could not run, failed to end in time or was killed.
int runTool(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);

class VirtualDisplay {
  public:
    /// Starts Xvfb with one screen of this size; `ok()` tells whether it runs.
    VirtualDisplay(int width, int height);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    bool ok() const { return connection_ != nullptr; }
    /// ":N", the value for DISPLAY.
    const std::string& name() const { return name_; }
    Display* connection() const { return connection_; }

    /// The shown window with this title, on its own or in a window manager's frame, waiting up
    /// to `timeoutMs` for it to be mapped.
    std::optional<Window> findWindow(const std::string& title, int timeoutMs) const;
    /// The window's size; nullopt once it is gone.
    std::optional<std::pair<int, int>> windowSize(Window window) const;
    /// Where the window's top left corner stands on the screen; nullopt once it is gone.
    std::optional<std::pair<int, int>> windowPosition(Window window) const;
    /// True once the window is gone, waiting up to the timeout for it to go.
    bool awaitGone(Window window, std::chrono::milliseconds timeout) const;
    /// What the window shows now, as RGB; an empty picture once it is gone.
    RgbPicture capture(Window window) const;
    /// Asks the window to close, as a window manager's close button does.
    void requestClose(Window window) const;
    /// Gives the window the keyboard focus; false when it does not take it.
    bool focus(Window window) const;
    /// Resizes the window as a window manager would.
    void resize(Window window, int width, int height) const;
    /// Moves the window's top left corner to this place on the screen.
    void move(Window window, int x, int y) const;
    /// The window that has the keyboard focus; 0 when none has.
    Window focused() const;
    /// A property of the window whose items are 32 bits each (numbers, windows, atoms), whole;
    /// empty when it or the window is missing.
    std::vector<unsigned long> property(Window window, const std::string& name) const;
    /// The window's states that the window manager keeps (_NET_WM_STATE), by name.
    std::vector<std::string> windowStates(Window window) const;

  private:
    std::unique_ptr<SpawnedProgram> server_;
    std::string name_;
    Display* connection_ = nullptr;
};

}  // namespace bigdeal::support
