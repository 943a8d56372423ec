/*
 * Walks a /proc-style folder and stops at the first process that passes every test: a numeric
 * name, the right owner, a screen reader's name in comm and a display shared with the caller. The
 * environment is read last, only for processes that passed the rest. Nothing is kept between
 * calls, so each one looks at the processes afresh.
 */
#include "backends/window/ScreenReaderPresence.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

namespace bigdeal::window {

namespace {

/// The names the screen readers of Linux desktops run under, as /proc/PID/comm gives them.
constexpr std::array<std::string_view, 1> kScreenReaders = {"orca"};

bool isProcessFolder(const std::filesystem::path& folder) {
    const std::string name = folder.filename().string();
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

bool isScreenReader(const std::filesystem::path& folder) {
    std::ifstream comm(folder / "comm");
    std::string name;
    // A process can end after it was listed; the failed read then counts as no screen reader.
    if (!std::getline(comm, name)) {
        return false;
    }
    for (const std::string_view reader : kScreenReaders) {
        if (name == reader) {
            return true;
        }
    }
    return false;
}

/// An X display without its screen number: ":0.0" and ":0" are the same display.
std::string displayOnly(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    // Searching from the colon spares dots in a host name: "my.host:10.0" becomes "my.host:10".
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    return colon != std::string::npos && dot != std::string::npos ? display.substr(0, dot)
                                                                  : display;
}

/// The desktop that the process's environment names.
DesktopNames desktopOf(const std::filesystem::path& folder) {
    DesktopNames names;
    std::ifstream environment(folder / "environ", std::ios::binary);
    std::string variable;
    // Entries in environ end in a NUL byte, not a newline. If it cannot be read, both names stay
    // empty and match no desktop.
    while (std::getline(environment, variable, '\0')) {
        if (variable.starts_with("DISPLAY=")) {
            names.display = variable.substr(8);
        } else if (variable.starts_with("WAYLAND_DISPLAY=")) {
            names.waylandDisplay = variable.substr(16);
        }
    }
    return names;
}

bool sameDesktop(const DesktopNames& a, const DesktopNames& b) {
    // Either display is enough. The empty checks keep two unset names from counting as a match.
    return (!a.display.empty() && displayOnly(a.display) == displayOnly(b.display)) ||
           (!a.waylandDisplay.empty() && a.waylandDisplay == b.waylandDisplay);
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from a null pointer, so an unset variable becomes empty.
    return value != nullptr ? value : "";
}

}  // namespace

bool screenReaderRuns(const std::filesystem::path& processes, uid_t user,
                      const DesktopNames& desktop) {
    std::error_code status;
    // With the error code, a folder that cannot be listed ends the loop instead of throwing.
    for (std::filesystem::directory_iterator entry(processes, status), end; !status && entry != end;
         entry.increment(status)) {
        const std::filesystem::path& folder = entry->path();
        struct stat owner {};
        // The order matters: stat must succeed before the owner is compared.
        if (isProcessFolder(folder) && ::stat(folder.c_str(), &owner) == 0 &&
            owner.st_uid == user && isScreenReader(folder) &&
            sameDesktop(desktop, desktopOf(folder))) {
            return true;
        }
    }
    return false;
}

bool screenReaderRuns() {
    return screenReaderRuns("/proc", ::getuid(),
                            {environmentValue("DISPLAY"), environmentValue("WAYLAND_DISPLAY")});
}

}  // namespace bigdeal::window
