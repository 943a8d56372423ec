// Drawing with the SDL renderer: the picture, enlarged a whole number of times by repeating
// pixels as it goes into the texture, is smoothed down to the 4:3 area in the one pass the
// renderer makes, so that only the edges between pixels are blended.
#include "backends/window/WindowView.h"

#include <algorithm>

#include "backends/window/FullscreenSupport.h"
#include "backends/window/WindowIcon.h"

namespace bigdeal::window {

namespace {

constexpr int kIconSize = 64;

/// The sizes of the displays attached.
std::vector<PixelSize> desktopSizes() {
    std::vector<PixelSize> sizes;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0) {
            sizes.push_back({bounds.w, bounds.h});
        }
    }
    return sizes;
}

}  // namespace

std::unique_ptr<WindowView> WindowView::open(std::string& error) {
    // With no usable area known the window opens at the smallest first size.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {};
    }
    const PixelSize size = firstWindowSize({usable.w, usable.h});
    SDL_Window* window = SDL_CreateWindow(
        "Big Deal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        // Hidden until the renderer is made: making it may replace the window, and
        // the desktop should see only the final one.
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                "; check the display, or play with --terminal";
        return nullptr;
    }
    ArgbPicture icon = windowIcon(kIconSize);
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.pixels.data(), icon.width, icon.height, 32,
            icon.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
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
    view->keepSizeWithinLimits();
    SDL_ShowWindow(window);
    view->redraw();
    return view;
}

WindowView::WindowView(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {}

WindowView::~WindowView() {
    releaseTexture();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void WindowView::releaseTexture() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    texturePictureWidth_ = 0;
    texturePictureHeight_ = 0;
    enlargedBy_ = {};
}

PixelRect WindowView::pictureArea() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return pictureRect(width, height);
}

PixelRect WindowView::layOut() {
    // Before anything is drawn for a size the window must not have.
    keepSizeWithinLimits();
    return pictureArea();
}

void WindowView::keepSizeWithinLimits() {
    PixelSize maximum = maximumWindowSize(desktopSizes());
    if (maximum != maximumSize_) {
        // Told to SDL, which tells the window manager and keeps its own resizing within.
        SDL_SetWindowMinimumSize(window_, kMinimumWindowSize.width, kMinimumWindowSize.height);
        SDL_SetWindowMaximumSize(window_, maximum.width, maximum.height);
        maximumSize_ = maximum;
    }
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        return;
    }
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    PixelSize allowed = withinLimits(size, kMinimumWindowSize, maximum);
    if (allowed != size) {
        SDL_SetWindowSize(window_, allowed.width, allowed.height);
    }
}

void WindowView::show(ArgbPicture picture) {
    picture_ = std::move(picture);
    const PixelRect area = layOut();
    fitTexture(area);
    fillTexture();
    draw(area);
}

void WindowView::redraw() {
    const PixelRect area = layOut();
    if (fitTexture(area)) {
        fillTexture();
    }
    draw(area);
}

void WindowView::rebuild() {
    releaseTexture();
    redraw();
}

bool WindowView::fitTexture(const PixelRect& area) {
    if (picture_.width <= 0 || picture_.height <= 0) {
        return false;
    }
    Prescale wanted = prescaleFor(picture_.width, picture_.height, area.width, area.height);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if (info.max_texture_width > 0) {
        wanted.x = std::clamp(info.max_texture_width / picture_.width, 1, wanted.x);
    }
    if (info.max_texture_height > 0) {
        wanted.y = std::clamp(info.max_texture_height / picture_.height, 1, wanted.y);
    }
    if (texture_ != nullptr && wanted == enlargedBy_ && texturePictureWidth_ == picture_.width &&
        texturePictureHeight_ == picture_.height) {
        return false;
    }
    releaseTexture();
    // Without room for the enlargement the picture is still shown, only less sharply.
    for (const Prescale by : {wanted, Prescale{}}) {
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              picture_.width * by.x, picture_.height * by.y);
        if (texture_ != nullptr) {
            enlargedBy_ = by;
            break;
        }
    }
    if (texture_ == nullptr) {
        return false;
    }
    texturePictureWidth_ = picture_.width;
    texturePictureHeight_ = picture_.height;
    return true;
}

void WindowView::fillTexture() {
    void* pixels = nullptr;
    int pitchBytes = 0;
    if (texture_ == nullptr || SDL_LockTexture(texture_, nullptr, &pixels, &pitchBytes) != 0) {
        return;
    }
    enlargeInto(picture_, enlargedBy_, static_cast<std::uint32_t*>(pixels),
                static_cast<std::size_t>(pitchBytes) / sizeof(std::uint32_t));
    SDL_UnlockTexture(texture_);
}

void WindowView::draw(const PixelRect& area) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The bars are black; a picture that covers the whole window leaves none.
    if (texture_ == nullptr || area.width != width || area.height != height) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (texture_ != nullptr) {
        // An enlargement that is the area's size exactly needs no smoothing.
        const bool exact = picture_.width * enlargedBy_.x == area.width &&
                           picture_.height * enlargedBy_.y == area.height;
        SDL_SetTextureScaleMode(texture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const SDL_Rect target{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

void WindowView::toggleFullscreen() {
    if (fullscreen_ == Fullscreen::Off) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        if (desktopMakesFullscreen(window_)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            fullscreen_ = Fullscreen::ByDesktop;
        } else {
            coverDisplay();
            fullscreen_ = Fullscreen::ByCovering;
        }
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        if (fullscreen_ == Fullscreen::ByDesktop) {
            SDL_SetWindowFullscreen(window_, 0);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        fullscreen_ = Fullscreen::Off;
        SDL_ShowCursor(SDL_ENABLE);
    }
    redraw();
}

void WindowView::coverDisplay() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
        return;
    }
    // Without a window manager the window takes this place and size at once, and SDL knows
    // them as they are.
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
}

}  // namespace bigdeal::window
