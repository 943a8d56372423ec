// Animated GIF files read back through giflib, a decoder that did not write them: each frame
// as the screen shows it once it is drawn over the ones before, with its delay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bigdeal::support {

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delayCentiseconds = 0;
    bool ownColourTable = false;
    /// The whole canvas after this frame, red, green and blue a pixel.
    std::vector<std::uint8_t> canvasRgb;
};

struct GifFrames {
    int width = 0;
    int height = 0;
    /// True when an application extension (the one that makes a film loop) is there.
    bool hasApplicationExtension = false;
    std::vector<GifFrame> frames;
    std::string error;  ///< why the file could not be read; empty when it was
};

GifFrames decodeGif(std::string_view gif);

/// A picture of colour numbers in the middle of a canvas of colour 0, through a palette of
/// 3 bytes a colour, as red, green and blue bytes: what a film's frame shows of it.
std::vector<std::uint8_t> canvasOf(int canvasWidth, int canvasHeight, int width, int height,
                                   const std::vector<std::uint8_t>& colourNumbers,
                                   const std::uint8_t* paletteRgb);

}  // namespace bigdeal::support
