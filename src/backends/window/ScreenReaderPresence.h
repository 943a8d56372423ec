// Whether the desktop's screen reader runs, so that the window speaks by itself for a player
// who cannot see it: an SDL window has nothing a screen reader could read.
#pragma once

#include <sys/types.h>
#include <filesystem>

namespace bigdeal::window {

/// True when a process of the user `user` among those listed under `processes` (a folder laid
/// out as /proc) is a screen reader of the desktop: Orca. Looking at the processes asks no
/// service, so no message bus is started or needed for it; a screen reader that is switched
/// on runs, one switched off does not, whatever the desktop's settings say.
bool screenReaderRuns(const std::filesystem::path& processes, uid_t user);

/// The same for this program's user and the system's processes.
bool screenReaderRuns();

}  // namespace bigdeal::window
