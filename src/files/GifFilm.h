// An animated GIF made a picture at a time: each picture drawn onto a canvas of a fixed size,
// only the rectangle that changed stored again, each shown for its delay, the whole played
// once. The same pictures and delays always give the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bigdeal {

/// A picture of colour numbers below 16 and the 16 colours they show, 3 bytes each.
struct FilmPicture {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> colourNumbers;  ///< row-major, width × height
    std::array<std::uint8_t, 48> paletteRgb{};
};

class GifFilm {
  public:
    /// A film of pictures up to this size; a smaller one is shown in the canvas's middle, on
    /// colour 0 of its palette.
    GifFilm(int canvasWidth, int canvasHeight);

    /// Shows the picture for `delayCentiseconds` (1 to 65535) after those added before. A
    /// picture like the one before lengthens its time instead of adding a frame.
    void add(const FilmPicture& picture, int delayCentiseconds);

    /// The GIF file. Its colour table is the palette that the most frames show; a frame of
    /// another palette carries its own.
    std::string finish() const;

  private:
    struct StoredFrame {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int delayCentiseconds = 0;
        std::array<std::uint8_t, 48> paletteRgb{};
        std::string imageData;  ///< the LZW-coded colour numbers of the rectangle
    };

    /// Stores the canvas's rectangle as a new frame.
    void store(int left, int top, int width, int height, int delayCentiseconds);

    int canvasWidth_;
    int canvasHeight_;
    /// The canvas as the last frame left it, and the size and palette it was drawn with; and
    /// the same again, for the next picture to be drawn over.
    std::vector<std::uint8_t> canvas_;
    std::vector<std::uint8_t> drawn_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::array<std::uint8_t, 48> paletteRgb_{};
    std::vector<StoredFrame> frames_;
};

}  // namespace bigdeal
