/*
 * Scales the latest frame to the size of the text grid and encodes it as kitty or sixel bytes.
 * `placementOf` works out the cells and pixels, `show` keeps a copy of the frame and marks it
 * changed, and `draw` turns that copy into bytes unless the terminal already shows it. The bytes
 * are returned, not written, yet `draw` records them as shown, so the caller has to send them.
 * `erase` clears that record, which makes the next `draw` send the image again.
 */
#include "host/terminal/PixelPicture.h"

#include <algorithm>

#include "host/terminal/GraphicsImage.h"

namespace bigdeal {

namespace {

void appendCursorMove(std::string& out, int row, int column) {
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

// A terminal of 100 × 30 cells and 1000 × 600 pixels has cells of 10 × 20, so the grid starts at
// row 3, column 11 and the image is 800 × 500. As 800 × 3 ≥ 500 × 4, the height limits the
// picture: 666 × 500, with 67 columns of colour 0 on its left.
PicturePlacement placementOf(TerminalSize size, PixelSize pixels) {
    // All four must be positive, which also keeps the divisions below from dividing by zero.
    const bool known = pixels.width > 0 && pixels.height > 0 && size.columns > 0 && size.rows > 0;
    const int cellWidth =
        known ? std::max(1, pixels.width / size.columns) : kAssumedCellPixels.width;
    const int cellHeight =
        known ? std::max(1, pixels.height / size.rows) : kAssumedCellPixels.height;
    PicturePlacement placement;
    placement.columns = kSmallestTerminal.columns;
    placement.rows = kSmallestTerminal.rows;
    placement.top = (size.rows - placement.rows) / 2 + 1;
    placement.left = (size.columns - placement.columns) / 2 + 1;
    placement.widthPixels = placement.columns * cellWidth;
    placement.heightPixels = placement.rows * cellHeight;
    // As large as fits at 4:3, the monitor's shape.
    if (placement.widthPixels * 3 >= placement.heightPixels * 4) {
        placement.pictureHeight = placement.heightPixels;
        placement.pictureWidth = placement.heightPixels * 4 / 3;
    } else {
        placement.pictureWidth = placement.widthPixels;
        placement.pictureHeight = placement.widthPixels * 3 / 4;
    }
    placement.pictureLeft = (placement.widthPixels - placement.pictureWidth) / 2;
    placement.pictureTop = (placement.heightPixels - placement.pictureHeight) / 2;
    return placement;
}

void PixelPicture::show(const Frame& frame) {
    const std::size_t count =
        static_cast<std::size_t>(frame.widthPixels) * static_cast<std::size_t>(frame.heightPixels);
    // A frame with fewer pixels than its size calls for is ignored and the former picture stays;
    // `first(count)` below relies on this.
    if (frame.pixels.size() < count) {
        return;
    }
    const std::span<const std::uint8_t> pixels = frame.pixels.first(count);
    // An equal frame leaves `changed_` as it is, so an earlier change that is not yet drawn stays
    // pending.
    if (frame.widthPixels == widthPixels_ && frame.heightPixels == heightPixels_ &&
        frame.palette == palette_ && std::ranges::equal(pixels, pixels_)) {
        return;
    }
    widthPixels_ = frame.widthPixels;
    heightPixels_ = frame.heightPixels;
    pixels_.assign(pixels.begin(), pixels.end());
    palette_ = frame.palette;
    changed_ = true;
}

std::string PixelPicture::draw(const PicturePlacement& placement, bool textPainted) {
    if (pixels_.empty() || protocol_ == GraphicsProtocol::None) {
        return {};
    }
    if (drawn_ && !changed_ && !textPainted && placement == drawnAt_) {
        return {};
    }
    // Every pixel of the image from its nearest pixel of the picture; colour 0 around it.
    const auto width = static_cast<std::size_t>(placement.widthPixels);
    std::vector<std::uint8_t> scaled(width * static_cast<std::size_t>(placement.heightPixels), 0);
    for (int y = 0; y < placement.pictureHeight; ++y) {
        // Rounding down keeps the source row in range: with 200 rows drawn 500 high, the last y,
        // 499, gives row 199.
        const int sourceY = y * heightPixels_ / placement.pictureHeight;
        const std::uint8_t* sourceRow =
            &pixels_[static_cast<std::size_t>(sourceY) * static_cast<std::size_t>(widthPixels_)];
        std::uint8_t* row = &scaled[static_cast<std::size_t>(placement.pictureTop + y) * width +
                                    static_cast<std::size_t>(placement.pictureLeft)];
        for (int x = 0; x < placement.pictureWidth; ++x) {
            row[x] = sourceRow[x * widthPixels_ / placement.pictureWidth];
        }
    }
    const IndexedImage image{placement.widthPixels, placement.heightPixels, scaled, palette_,
                             placement.columns,     placement.rows};
    std::string out;
    appendCursorMove(out, placement.top, placement.left);
    out += protocol_ == GraphicsProtocol::Kitty ? kittyImage(image) : sixelImage(image);
    drawn_ = true;
    changed_ = false;
    drawnAt_ = placement;
    return out;
}

// Sixels need no bytes here, since text painted over them replaces them.
std::string PixelPicture::erase() {
    if (!drawn_) {
        return {};
    }
    drawn_ = false;
    return protocol_ == GraphicsProtocol::Kitty ? kittyErase() : std::string();
}

}  // namespace bigdeal
