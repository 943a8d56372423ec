// Drawing with the SDL renderer: the picture goes into a texture at its own size, is enlarged
// a whole number of times by repeating pixels into a second texture, and that one is smoothed
// down to the 4:3 area, so that only the edges between pixels are blended.
#include "host/window/WindowView.h"

#include <algorithm>

#include "host/window/WindowIcon.h"

namespace bigdeal::window {

namespace {

constexpr int basePictureWidth = 640;
constexpr int basePictureHeight = 480;
constexpr int iconSize = 64;

}  // namespace

// Makes the window, then its renderer, and hands both to the view, which owns them from then on.
// Until that point a failure has to destroy the window here. A usable desktop of 2560 × 1400 gives
// the multiple 2, limited by the height, and so a window of 1280 × 960; if the bounds cannot be
// read, it stays 640 × 480.
std::unique_ptr<WindowView> WindowView::open(std::string& error) {
    int multiple = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        multiple = defaultWindowMultiple(usable.w, usable.h);
    }
    SDL_Window* window =
        SDL_CreateWindow("Big Deal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         basePictureWidth * multiple, basePictureHeight * multiple,
                         // Hidden until the renderer is made: making it may replace the window, and
                         // the desktop should see only the final one.
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                "; check the display, or play with --terminal";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, basePictureWidth / 2, basePictureHeight / 2);
    ArgbPicture icon = windowIcon(iconSize);
    // The surface borrows the pixels of `icon`, which must therefore outlive it. A failure here
    // only leaves the window without its icon.
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.pixels.data(), icon.width, icon.height, 32,
            icon.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the software one is tried; only when both fail is the window
    // given up.
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError() +
                "; check the display's drivers, or play with --terminal";
        SDL_DestroyWindow(window);
        return nullptr;
    }
    auto view = std::make_unique<WindowView>(window, renderer);
    SDL_ShowWindow(window);
    view->redraw();
    return view;
}

WindowView::WindowView(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {}

// Textures belong to the renderer and the renderer to the window, so they are destroyed in that
// order.
WindowView::~WindowView() {
    releaseTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

// Null pointers and zero sizes make the next `prepareTextures` create both textures anew, and make
// a second release do nothing.
void WindowView::releaseTextures() {
    if (enlarged_ != nullptr) {
        SDL_DestroyTexture(enlarged_);
        enlarged_ = nullptr;
    }
    if (framebuffer_ != nullptr) {
        SDL_DestroyTexture(framebuffer_);
        framebuffer_ = nullptr;
    }
    framebufferWidth_ = 0;
    framebufferHeight_ = 0;
    enlargedBy_ = {};
}

// Measured in the renderer's output pixels, which on a high-DPI display can be more than the
// window's own units.
PixelRect WindowView::pictureArea() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return pictureRect(width, height);
}

void WindowView::show(ArgbPicture picture) {
    picture_ = std::move(picture);
    upload();
    redraw();
}

// The view keeps `picture_` after the upload, so the textures can be made and filled again without
// a new `show`.
void WindowView::rebuild() {
    releaseTextures();
    upload();
    redraw();
}

// Only the texture at the picture's own size gets the pixels; marking the enlarged one stale
// leaves it to `redraw` to fill it from there.
void WindowView::upload() {
    prepareTextures(pictureArea());
    if (framebuffer_ != nullptr) {
        SDL_UpdateTexture(framebuffer_, nullptr, picture_.pixels.data(),
                          picture_.width * static_cast<int>(sizeof(std::uint32_t)));
    }
    enlargedStale_ = true;
}

// Makes the textures fit the picture and the area, keeping those that still fit. `redraw` calls it
// too, so a resized window gets a new enlarged texture while the uploaded pixels stay in
// `framebuffer_`.
void WindowView::prepareTextures(const PixelRect& area) {
    if (picture_.width <= 0 || picture_.height <= 0) {
        return;
    }
    if (framebuffer_ == nullptr || framebufferWidth_ != picture_.width ||
        framebufferHeight_ != picture_.height) {
        // The enlarged texture has to go as well, because further down only its multiples are
        // compared. In an area of 640 × 480, pictures of 640 × 350 and 640 × 400 both give 1 × 2,
        // though their enlarged sizes differ.
        releaseTextures();
        framebuffer_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              picture_.width, picture_.height);
        if (framebuffer_ == nullptr) {
            return;
        }
        SDL_SetTextureScaleMode(framebuffer_, SDL_ScaleModeNearest);
        framebufferWidth_ = picture_.width;
        framebufferHeight_ = picture_.height;
    }
    // Without render targets there is no enlarged texture, and `redraw` scales `framebuffer_`
    // straight to the area.
    if (SDL_RenderTargetSupported(renderer_) != SDL_TRUE) {
        return;
    }
    // A 320 × 200 picture in an area of 1440 × 1080 gives 5 × 6, a texture of 1600 × 1200 that is
    // then smoothed down. If textures may be at most 1024 wide, the clamp lowers the 5 to 3.
    Prescale wanted = prescaleFor(picture_.width, picture_.height, area.width, area.height);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if (info.max_texture_width > 0) {
        wanted.x = std::clamp(info.max_texture_width / picture_.width, 1, wanted.x);
    }
    if (info.max_texture_height > 0) {
        wanted.y = std::clamp(info.max_texture_height / picture_.height, 1, wanted.y);
    }
    if (enlarged_ != nullptr && wanted == enlargedBy_) {
        return;
    }
    if (enlarged_ != nullptr) {
        SDL_DestroyTexture(enlarged_);
    }
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  picture_.width * wanted.x, picture_.height * wanted.y);
    enlargedBy_ = enlarged_ != nullptr ? wanted : Prescale{};
    if (enlarged_ != nullptr) {
        SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    }
    // A new target texture holds nothing defined yet, so it must be filled before it is shown.
    enlargedStale_ = true;
}

// Draws one whole frame from the textures, without touching `picture_`'s pixels. The enlarged
// texture is refilled only when stale; if it is missing or cannot be made the target,
// `framebuffer_` is drawn instead.
void WindowView::redraw() {
    PixelRect area = pictureArea();
    prepareTextures(area);
    SDL_Texture* source = framebuffer_;
    if (enlarged_ != nullptr && framebuffer_ != nullptr) {
        if (enlargedStale_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
            SDL_RenderCopy(renderer_, framebuffer_, nullptr, nullptr);
            // Back to the window before anything else is drawn; otherwise the clear below would
            // wipe the enlarged texture.
            SDL_SetRenderTarget(renderer_, nullptr);
            enlargedStale_ = false;
        }
        if (!enlargedStale_) {
            source = enlarged_;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The black clear gives the bars beside or above the 4:3 area, and the whole window when there
    // is no texture.
    SDL_RenderClear(renderer_);
    if (source != nullptr) {
        SDL_Rect target{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer_, source, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

void WindowView::toggleFullscreen() {
    if (fullscreen_) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        // The size is read before the switch, while it is still that of the window, so that
        // leaving fullscreen can restore it.
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    }
    fullscreen_ = !fullscreen_;
    redraw();
}

}  // namespace bigdeal::window
