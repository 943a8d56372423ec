// The window on the desktop and what it shows: the console's picture in the 4:3 rectangle,
// sharply scaled, with black bars around it; fullscreen on request.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/window/Picture.h"
#include "host/window/PictureGeometry.h"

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
    /// its size from before.
    void toggleFullscreen();
    /// Where the picture stands, in pixels of the drawable area.
    PixelRect pictureArea() const;

  private:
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
    bool fullscreen_ = false;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
};

}  // namespace bigdeal::window
