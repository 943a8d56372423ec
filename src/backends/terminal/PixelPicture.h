// The picture drawn pixel-exact with the terminal's graphics protocol, over the 80 × 25 cells
// where the text grid is painted: the text stays correct underneath, for every redraw.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/ScreenPainter.h"
#include "backends/terminal/TerminalEnvironment.h"
#include "host/Frame.h"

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
    int screenRows = 0;  ///< the terminal's rows
    friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

/// The cells of a terminal whose pixel size is unknown are taken to be this large.
inline constexpr PixelSize kAssumedCellPixels{10, 20};

/// The placement over the 80 × 25 cells centred in a terminal of `size` cells and `pixels`.
PicturePlacement placementOf(TerminalSize size, PixelSize pixels);

/// The text painted under the picture since it was last drawn: sixels are overwritten by
/// text, so those cells are drawn again.
struct TextUnder {
    bool everything = false;  ///< the screen was cleared and painted anew
    /// The cells of the placement painted, row-major; empty when none were.
    std::vector<bool> cells;
};

/// Sixels drawn from the top left corner of the screen, never scrolling it (DECSDM set), and
/// sixels drawn at the cursor, the cursor moved to the row below them (DECSDM reset).
inline constexpr std::string_view kSixelsFromCorner = "\x1b[?80h";
inline constexpr std::string_view kSixelsAtCursor = "\x1b[?80l";

/// The frame's picture in a graphics protocol. It draws where the picture, its place or the
/// text under it changed: the whole picture, or a patch of the cells that changed placed
/// over the picture the terminal shows.
class PixelPicture {
  public:
    explicit PixelPicture(GraphicsProtocol protocol) : protocol_(protocol) {}

    /// Keeps the frame's pixels and palette for the next `draw`.
    void show(const Frame& frame);

    /// The bytes that bring the picture at the placement onto the screen, given the text
    /// painted under it. Empty when the terminal shows it there already.
    std::string draw(const PicturePlacement& placement, const TextUnder& text);

    /// The bytes that take the picture away (kitty keeps it over the text otherwise).
    std::string erase();

  private:
    /// The picture scaled into the placement's pixels.
    std::vector<std::uint8_t> scaledInto(const PicturePlacement& placement) const;
    std::string whole(const PicturePlacement& placement);
    /// Patches for the cells marked, in rectangles of cells.
    std::string patches(const PicturePlacement& placement, const std::vector<bool>& cells);
    std::string patch(const PicturePlacement& placement, int top, int left, int rows, int columns);

    GraphicsProtocol protocol_;
    int widthPixels_ = 0;
    int heightPixels_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::array<Rgb, 16> palette_{};
    bool changed_ = false;  ///< the picture changed since it was last drawn
    bool drawn_ = false;
    PicturePlacement drawnAt_;
    std::vector<std::uint8_t> shown_;     ///< what the terminal shows, scaled as at `drawnAt_`
    std::array<Rgb, 16> shownPalette_{};  ///< the colours of `shown_`
};

}  // namespace bigdeal
