// Keeps the sound library's own complaints off standard error: ALSA prints a line for each step
// of its configuration that fails, eight of them on a machine without a sound card, and the
// bell, which is silent then, has nothing to report.
#pragma once

namespace bigdeal::window {

/// Silences ALSA's messages if SDL has loaded ALSA; does nothing otherwise. Call it after the
/// audio subsystem is initialised and before a device is opened.
void silenceSoundLibraryMessages();

}  // namespace bigdeal::window
