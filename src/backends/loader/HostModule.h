// The interactive hosts as modules of their own, loaded by the program only when one is wanted,
// so that every other run maps none of the libraries that host brings (SDL and the display
// libraries under it for the window; libchafa, GLib and PCRE2 for the terminal).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/Host.h"

namespace bigdeal {

/// What a module hands the program: its host's opening function, which gives nullptr and a
/// one-line message in `error` when the host cannot open.
using OpenHost = std::unique_ptr<Host> (*)(std::string& error);

/// The version of what program and module share: the Host class and the opening function.
/// A module built against another is refused before anything of it is called; raise it with
/// every change to either.
inline constexpr std::uint32_t kModuleInterface = 3;

/// The name under which every module exports the kModuleInterface it was built with.
inline constexpr const char* kModuleInterfaceName = "bigdeal_module_interface";

/// One host module, as the program looks for it.
struct HostModule {
    const char* name;       ///< "window", in "the window module does not load"
    const char* fileName;   ///< its file in the modules' folder: "window.so"
    const char* entryName;  ///< the name it exports its OpenHost constant under
    const char* failure;    ///< what could not be done: "cannot open a window"
    const char* otherwise;  ///< what to do instead: "reinstall bigdeal, or …"
};

/// The host the module opens. The module is loaded from the modules' folder (beside the
/// program's install location, as the build tree lays itself out too, or where the build fixed
/// it), once its file and the folders it lies in are found safe and sound; when it cannot be,
/// nullptr and one line in `error` that says why, where it looked and what to do instead.
std::unique_ptr<Host> openHostModule(const HostModule& module, std::string& error);

}  // namespace bigdeal
