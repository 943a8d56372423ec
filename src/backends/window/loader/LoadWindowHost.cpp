// The window host for the program: the module that holds it is loaded only now.
#include "backends/window/loader/LoadWindowHost.h"

#include "backends/window/DesktopPresence.h"
#include "backends/window/WindowModule.h"

namespace bigdeal {

std::unique_ptr<Host> loadWindowHost(const WindowOptions& options, std::string& error) {
    if (!window::mayReachDesktop()) {
        error = window::kNoDisplayMessage;
        return nullptr;
    }
    const auto* entry = static_cast<const window::OpenWindowHost*>(
        loadHostModule({"window", "window.so", window::kModuleEntryName, "cannot open a window",
                        "reinstall bigdeal, or play with --terminal"},
                       error));
    return entry != nullptr ? (*entry)(options, error) : nullptr;
}

}  // namespace bigdeal
