// The interactive hosts as modules of their own, loaded by the program only when one is wanted,
// so that every other run maps none of the libraries that host brings (SDL and the display
// libraries under it for the window; libchafa, GLib and PCRE2 for the terminal).
#pragma once

#include <string>

namespace bigdeal {

/// One host module, as the program looks for it.
struct HostModule {
    const char* name;         ///< "window", in "the window module does not load"
    const char* fromProgram;  ///< its file, relative to the program's own folder
    const char* entryName;    ///< the one name it exports: its host's opening function
    const char* failure;      ///< what could not be done: "cannot open a window"
    const char* otherwise;    ///< what to do instead: "reinstall bigdeal, or …"
};

/// The module's entry, the constant that holds its host's opening function. The module is
/// loaded from beside the program's install location (the build tree lays itself out the same
/// way); when it cannot be, nullptr and one line in `error` that says so, where it looked and
/// what to do instead.
const void* loadHostModule(const HostModule& module, std::string& error);

}  // namespace bigdeal
