// The picture drawn pixel-exact with the terminal's graphics protocol, over the 80 × 25 cells
// where the text grid is painted: the text stays correct underneath, for every redraw.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/Frame.h"
#include "host/terminal/ScreenPainter.h"
#include "host/terminal/TerminalEnvironment.h"

namespace bigdeal {

/// The terminal's size in pixels as it reports it; 0 × 0 when it does not.
struct PixelSize {
    int width = 0;
    int height = 0;
};

/// Where and how large the picture is drawn.
struct PicturePlacement {
    int top = 1;  ///< the 1-based cell of its top left corner
    int left = 1;
    int columns = 0;  ///< the cells it covers
    int rows = 0;
    int widthPixels = 0;  ///< the image, as large as those cells
    int heightPixels = 0;
    /// The 4:3 picture inside the image, centred; the rest is colour 0.
    int pictureLeft = 0;
    int pictureTop = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

/// The cells of a terminal whose pixel size is unknown are taken to be this large.
inline constexpr PixelSize kAssumedCellPixels{10, 20};

/// The placement over the 80 × 25 cells centred in a terminal of `size` cells and `pixels`.
PicturePlacement placementOf(TerminalSize size, PixelSize pixels);

/// The frame's picture in a graphics protocol; it draws only when the picture, its place or
/// the text under it changed.
class PixelPicture {
  public:
    explicit PixelPicture(GraphicsProtocol protocol) : protocol_(protocol) {}

    /// Keeps the frame's pixels and palette for the next `draw`.
    void show(const Frame& frame);

    /// The bytes that draw the picture at the placement; `textPainted` says that the text
    /// grid under it was just painted (sixels are overwritten by text). Empty when the
    /// terminal shows it there already.
    std::string draw(const PicturePlacement& placement, bool textPainted);

    /// The bytes that take the picture away (kitty keeps it over the text otherwise).
    std::string erase();

  private:
    GraphicsProtocol protocol_;
    int widthPixels_ = 0;
    int heightPixels_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::array<Rgb, 16> palette_{};
    bool changed_ = false;  ///< the picture changed since it was last drawn
    bool drawn_ = false;
    PicturePlacement drawnAt_;
};

}  // namespace bigdeal
