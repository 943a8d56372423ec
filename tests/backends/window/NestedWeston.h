// A Wayland desktop for the window tests: Weston as a window on a virtual X display (its x11
// backend; the headless one has no seat to type with), with the kiosk shell, which shows the
// one program full screen on its output.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "support/SpawnedProgram.h"

namespace bigdeal::support {

class NestedWeston {
  public:
    /// Starts Weston on the display with an output of this size at the display's top left
    /// corner, its socket in `runtimeFolder`, and waits until its window is shown; `ok()`
    /// tells whether it is.
    NestedWeston(const VirtualDisplay& display, const std::filesystem::path& runtimeFolder,
                 int width, int height);
    NestedWeston(const NestedWeston&) = delete;
    NestedWeston& operator=(const NestedWeston&) = delete;

    bool ok() const { return output_ != 0; }
    /// Weston's window on the X display, which shows its output.
    Window output() const { return output_; }

    /// The environment of a program on this desktop, with these variables besides: the way to
    /// Weston set, and no way to the X display, so that it is a Wayland program; its pointer
    /// shows nothing.
    std::vector<std::string> clientEnvironment(const std::vector<std::string>& settings) const;

  private:
    std::filesystem::path runtimeFolder_;
    std::unique_ptr<SpawnedProgram> program_;
    Window output_ = 0;
};

}  // namespace bigdeal::support
