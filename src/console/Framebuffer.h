// The pixels of the display: one colour number a pixel, row-major.
#pragma once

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
        pixels_.assign(
            static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels), 0);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    /// The pixel at (x, y), which must be on the screen.
    std::uint8_t& at(int x, int y) { return pixels_[index(x, y)]; }
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }

    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace bigdeal
