// A window manager from Debian on a virtual display, as a desktop session runs one: openbox
// with the configuration Debian ships, and a panel along the bottom of the screen that keeps
// its height out of the work area, as taskbars do.
#pragma once

#include <filesystem>
#include <memory>

#include "VirtualDisplay.h"
#include "support/SpawnedProgram.h"

namespace bigdeal::support {

class WindowManager {
  public:
    /// Starts openbox on the display and waits until it manages it; `ok()` tells whether it
    /// does. Its home is `home`, so that only the system's configuration counts, and nothing
    /// is on its PATH: a program its keys start cannot run, and it says so in a dialog that
    /// takes the focus, the worst a desktop's key does to a window.
    WindowManager(const VirtualDisplay& display, const std::filesystem::path& home);
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();

    bool ok() const { return managing_; }

    /// Adds a panel of this height along the bottom of the screen and waits until the work
    /// area leaves it out; false when it never does.
    bool addPanel(int height);

  private:
    const VirtualDisplay& display_;
    std::unique_ptr<SpawnedProgram> program_;
    Window panel_ = 0;
    bool managing_ = false;
};

}  // namespace bigdeal::support
