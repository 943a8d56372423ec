// Opens the window host: SDL's video, the window and its renderer.
#include "host/window/WindowHost.h"

#include <SDL.h>

namespace bigdeal {

std::unique_ptr<Host> openWindowHost(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                "; run with a display, or use --terminal";
        return nullptr;
    }
    SDL_Quit();
    error = "the window host is not available in this build; use --terminal";
    return nullptr;
}

}  // namespace bigdeal
