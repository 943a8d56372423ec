// Whether the desktop's screen reader runs, so that the window speaks by itself for a player
// who cannot see it: an SDL window has nothing a screen reader could read.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace bigdeal::window {

/// The desktop a program shows on, as its environment names it; empty where it names none.
struct DesktopNames {
    std::string display;         ///< DISPLAY, as ":0"
    std::string waylandDisplay;  ///< WAYLAND_DISPLAY, as "wayland-0"
};

/// True when a process of the user `user` among those listed under `processes` (a folder laid
/// out as /proc) is a screen reader of the desktop (Orca) on the same display as `desktop`.
/// Looking at the processes asks no service, so no message bus is started or needed for it; a
/// screen reader that is switched on runs, one switched off does not, whatever the desktop's
/// settings say; and the user's reader on another desktop (another seat, a remote session)
/// does not hear this window.
bool screenReaderRuns(const std::filesystem::path& processes, uid_t user,
                      const DesktopNames& desktop);

/// The same for this program's user, its desktop and the system's processes.
bool screenReaderRuns();

}  // namespace bigdeal::window
