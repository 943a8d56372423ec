// The window backend: the console shown in an SDL window on the desktop, keys read from it.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"

namespace bigdeal {

/// When the window says each screen aloud through the desktop's speech service.
enum class WindowSpeech {
    WhileScreenReaderRuns,  ///< only while the desktop's screen reader runs
    Asked,                  ///< always; without a speech service, a line says so
};

/// What the command line asks of the window.
struct WindowOptions {
    WindowSpeech speech = WindowSpeech::WhileScreenReaderRuns;
};

/// The window host on SDL, which the window module hands to the program; nullptr and a one-line
/// message in `error` when no display can be opened.
std::unique_ptr<Host> openWindowHost(const WindowOptions& options, std::string& error);

}  // namespace bigdeal
