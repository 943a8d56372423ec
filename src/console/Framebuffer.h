// The pixels of the display: one colour number a pixel, row-major. It knows when it is
// certainly blank, so that a clear of a screen that nothing has been drawn on since the last
// clear (a mode switch followed by a clear, as the show does on every screen) costs nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bigdeal {

class Framebuffer {
  public:
    Framebuffer() = default;
    Framebuffer(int widthPixels, int heightPixels)
        : width_(widthPixels),
          height_(heightPixels),
          pixels_(static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels)) {}

    /// Blank pixels at this size, kept in the storage held already: a mode switch allocates
    /// nothing once the largest mode has been seen.
    void reset(int widthPixels, int heightPixels) {
        width_ = widthPixels;
        height_ = heightPixels;
        const std::size_t size =
            static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels);
        if (blank_) {
            pixels_.resize(size);
        } else {
            pixels_.assign(size, 0);
            blank_ = true;
        }
    }

    /// Every pixel colour 0.
    void clear() {
        if (!blank_) {
            std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
            blank_ = true;
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    /// The pixel at (x, y), which must be on the screen. Any access that may write counts as
    /// drawing.
    std::uint8_t& at(int x, int y) {
        blank_ = false;
        return pixels_[index(x, y)];
    }
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }

    std::vector<std::uint8_t>& pixels() {
        blank_ = false;
        return pixels_;
    }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    bool blank_ = true;
};

}  // namespace bigdeal
