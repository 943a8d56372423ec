// The window host for the program: the module that holds it is loaded only now, from beside
// the program's own install location (the build tree lays itself out the same way).
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "host/window/DesktopPresence.h"
#include "host/window/WindowHost.h"
#include "host/window/WindowModule.h"

namespace bigdeal {

namespace {

constexpr const char* reinstall = "; reinstall bigdeal, or play with --terminal";

}  // namespace

std::unique_ptr<Host> openWindowHost(std::string& error) {
    if (!window::mayReachDesktop()) {
        error = window::noDisplayMessage;
        return nullptr;
    }
    std::error_code status;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", status);
    if (status) {
        error = "cannot open a window: the program cannot find its own file (" + status.message() +
                ")" + reinstall;
        return nullptr;
    }
    const std::filesystem::path module =
        (program.parent_path() / BIGDEAL_WINDOW_MODULE).lexically_normal();
    // Never closed: the host's code lives in it, and the display libraries it brings keep
    // their state until the program ends.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = std::string("cannot open a window: the window module does not load (") +
                ::dlerror() + ")" + reinstall;
        return nullptr;
    }
    const auto* entry =
        static_cast<const window::OpenWindowHost*>(::dlsym(handle, window::moduleEntryName));
    if (entry == nullptr || *entry == nullptr) {
        error = "cannot open a window: " + module.string() + " is not bigdeal's window module" +
                reinstall;
        return nullptr;
    }
    return (*entry)(error);
}

}  // namespace bigdeal
