// The window on the desktop and what it shows: the console's picture in the 4:3 rectangle,
// sharply scaled, with black bars around it; fullscreen on request.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/window/Picture.h"
#include "backends/window/PictureGeometry.h"
#include "backends/window/WindowSize.h"

namespace bigdeal::window {

class WindowView {
  public:
    /// Opens the window "Big Deal" at its default size; nullptr and a message when it cannot.
    /// SDL's video must be initialised.
    static std::unique_ptr<WindowView> open(std::string& error);

    /// Takes over the window and its renderer.
    WindowView(SDL_Window* window, SDL_Renderer* renderer);
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;
    ~WindowView();

    /// Shows this picture from now on.
    void show(ArgbPicture picture);
    /// The picture shown.
    const ArgbPicture& picture() const { return picture_; }
    /// Draws the picture again, after the window was resized, uncovered or its renderer lost
    /// its textures.
    void redraw();
    /// After the renderer lost its textures or their contents: makes them anew, then draws.
    void rebuild();
    /// Between the window and the whole screen; leaving the full screen gives the window back
    /// its size and place from before.
    void toggleFullscreen();
    /// Where the picture stands, in pixels of the drawable area.
    PixelRect pictureArea() const;

  private:
    /// How the window is full screen, if it is.
    enum class Fullscreen {
        Off,
        ByDesktop,   ///< the desktop made it so on request
        ByCovering,  ///< it covers its display as a borderless window
    };

    /// The picture area for the next drawing, once the window is within its size limits.
    PixelRect layOut();
    /// Keeps the window between its smallest and largest size, whatever resized it: without
    /// a window manager nothing else does. The largest follows the displays attached.
    void keepSizeWithinLimits();
    /// Full screen without the desktop's help: the window loses its frame and takes its
    /// display's place and size.
    void coverDisplay();
    /// Makes sure the texture holds the picture's size enlarged for the window's picture area;
    /// true when it was made anew, and so must be filled.
    bool fitTexture(const PixelRect& area);
    void releaseTexture();
    /// Puts the enlarged picture into the texture.
    void fillTexture();
    /// Blacks the bars, if there are any, smooths the texture into the picture area and shows
    /// the result.
    void draw(const PixelRect& area);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;  ///< the picture enlarged a whole number of times
    int texturePictureWidth_ = 0;     ///< the picture size the texture was made for
    int texturePictureHeight_ = 0;
    Prescale enlargedBy_{};
    ArgbPicture picture_;  ///< kept for redrawing, rebuilding and screenshots
    Fullscreen fullscreen_ = Fullscreen::Off;
    SDL_Rect windowed_{};      ///< the window's place and size before full screen
    PixelSize maximumSize_{};  ///< the largest size last given to SDL; none at first
};

}  // namespace bigdeal::window
