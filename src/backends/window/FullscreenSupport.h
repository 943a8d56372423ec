// Whether the desktop itself makes a window full screen when asked. On X a window manager does
// that; without one the request is lost while SDL takes the window for as big as the screen,
// so the window view then makes the window cover its display itself, borderless.
#pragma once

#include <SDL.h>

namespace bigdeal::window {

/// True unless the window is on an X display whose window manager cannot make windows full
/// screen, or that has no window manager at all.
bool desktopMakesFullscreen(SDL_Window* window);

}  // namespace bigdeal::window
