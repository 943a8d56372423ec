/*
 * Keeps the latest picture of the screen and writes the graphics output that brings the terminal
 * up to date with it. A frame is stored by `show`, and `draw` scales it to the placement, compares
 * it with the pixels sent last and marks the cells that differ. It then sends either a few
 * rectangles or the whole picture. The rule that ties the methods together is that `shown_` holds
 * the pixels the terminal shows once the returned string is written, so a caller that drops that
 * string must call `erase` to force a full redraw.
 */
#include "backends/terminal/PixelPicture.h"

#include <algorithm>

#include "backends/terminal/CursorMove.h"
#include "backends/terminal/GraphicsImage.h"

namespace bigdeal {

namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";

}  // namespace

// Centres a grid of kSmallestTerminal cells on the screen and fits the picture into it. The
// terminal must have at least that many columns and rows for the grid to fit.
PicturePlacement placementOf(TerminalSize size, PixelSize pixels) {
    const bool known = pixels.width > 0 && pixels.height > 0 && size.columns > 0 && size.rows > 0;
    // At least 1 pixel, as `draw` and `patch` get the cell size back by division and then divide
    // by it. A terminal that does not tell its size in pixels gets the assumed cell.
    const int cellWidth =
        known ? std::max(1, pixels.width / size.columns) : kAssumedCellPixels.width;
    const int cellHeight =
        known ? std::max(1, pixels.height / size.rows) : kAssumedCellPixels.height;
    PicturePlacement placement;
    placement.columns = kSmallestTerminal.columns;
    placement.rows = kSmallestTerminal.rows;
    // Positions count from 1: a grid of 25 rows on a screen of 30 would start at row 5 / 2 + 1 =
    // 3.
    placement.top = (size.rows - placement.rows) / 2 + 1;
    placement.left = (size.columns - placement.columns) / 2 + 1;
    placement.widthPixels = placement.columns * cellWidth;
    placement.heightPixels = placement.rows * cellHeight;
    // As large as fits at 4:3, the monitor's shape.
    if (placement.widthPixels * 3 >= placement.heightPixels * 4) {
        // Too wide, so the height decides: 800 by 400 pixels give a picture of 533 by 400, with
        // 133 pixels to its left. In the other case the width decides: 600 by 500 give 600 by 450,
        // with 25 pixels above.
        placement.pictureHeight = placement.heightPixels;
        placement.pictureWidth = placement.heightPixels * 4 / 3;
    } else {
        placement.pictureWidth = placement.widthPixels;
        placement.pictureHeight = placement.widthPixels * 3 / 4;
    }
    placement.pictureLeft = (placement.widthPixels - placement.pictureWidth) / 2;
    placement.pictureTop = (placement.heightPixels - placement.pictureHeight) / 2;
    placement.screenRows = size.rows;
    return placement;
}

// Only stores the frame; the output waits for `draw`, so several frames between two draws cost one
// update.
void PixelPicture::show(const Frame& frame) {
    const std::size_t count =
        static_cast<std::size_t>(frame.widthPixels) * static_cast<std::size_t>(frame.heightPixels);
    // A frame with fewer pixels than its size calls for is ignored, and the picture before it
    // stays.
    if (frame.pixels.size() < count) {
        return;
    }
    const std::span<const std::uint8_t> pixels = frame.pixels.first(count);
    // An equal frame returns without touching `changed_`, which may still be set for an earlier
    // frame that was not drawn yet.
    if (frame.widthPixels == widthPixels_ && frame.heightPixels == heightPixels_ &&
        frame.palette == palette_ && std::ranges::equal(pixels, pixels_)) {
        return;
    }
    widthPixels_ = frame.widthPixels;
    heightPixels_ = frame.heightPixels;
    // A copy, so the frame's pixels need not outlive this call.
    pixels_.assign(pixels.begin(), pixels.end());
    palette_ = frame.palette;
    changed_ = true;
}

std::vector<std::uint8_t> PixelPicture::scaledInto(const PicturePlacement& placement) const {
    // Every pixel of the image from its nearest pixel of the picture; colour 0 around it.
    const auto width = static_cast<std::size_t>(placement.widthPixels);
    std::vector<std::uint8_t> scaled(width * static_cast<std::size_t>(placement.heightPixels), 0);
    for (int y = 0; y < placement.pictureHeight; ++y) {
        // Rounds down, so the row stays inside the picture: from 200 rows to 450, the last y of
        // 449 gives 89800 / 450 = 199. The columns below work the same way.
        const int sourceY = y * heightPixels_ / placement.pictureHeight;
        const std::uint8_t* sourceRow =
            &pixels_[static_cast<std::size_t>(sourceY) * static_cast<std::size_t>(widthPixels_)];
        std::uint8_t* row = &scaled[static_cast<std::size_t>(placement.pictureTop + y) * width +
                                    static_cast<std::size_t>(placement.pictureLeft)];
        for (int x = 0; x < placement.pictureWidth; ++x) {
            row[x] = sourceRow[x * widthPixels_ / placement.pictureWidth];
        }
    }
    return scaled;
}

// Returns the output for what changed since the last call, empty when the screen is already right.
// The checks go from the costly case to the cheap one: a full redraw when the old pixels cannot be
// built on, otherwise the marked cells.
std::string PixelPicture::draw(const PicturePlacement& placement, const TextUnder& text) {
    if (pixels_.empty() || protocol_ == GraphicsProtocol::None) {
        return {};
    }
    const bool sixels = protocol_ == GraphicsProtocol::Sixel;
    // Other colours for the same numbers change every cell a patch would leave alone.
    if (!drawn_ || placement != drawnAt_ || text.everything || palette_ != shownPalette_) {
        return whole(placement);
    }
    const std::size_t cellCount =
        static_cast<std::size_t>(placement.columns) * static_cast<std::size_t>(placement.rows);
    std::vector<bool> cells(cellCount, false);
    bool any = false;
    // Only sixels need the cells that text has touched, which are drawn again even where the
    // picture is the same. A list for a grid of another size is ignored.
    if (sixels && text.cells.size() == cellCount) {
        cells = text.cells;
        any = std::ranges::find(cells, true) != cells.end();
    }
    if (changed_) {
        const std::vector<std::uint8_t> scaled = scaledInto(placement);
        // These divisions are exact, as `placementOf` made both sizes as whole multiples of the
        // cell.
        const int cellWidth = placement.widthPixels / placement.columns;
        const int cellHeight = placement.heightPixels / placement.rows;
        const auto width = static_cast<std::size_t>(placement.widthPixels);
        for (int y = 0; y < placement.heightPixels; ++y) {
            const std::size_t rowStart = static_cast<std::size_t>(y) * width;
            for (int x = 0; x < placement.widthPixels; ++x) {
                // One differing pixel marks its cell. With cells 10 pixels wide, a difference at x
                // = 23 marks column 2 and moves x to 29, so that the loop goes on at column 3.
                if (scaled[rowStart + static_cast<std::size_t>(x)] !=
                    shown_[rowStart + static_cast<std::size_t>(x)]) {
                    cells[static_cast<std::size_t>(y / cellHeight * placement.columns +
                                                   x / cellWidth)] = true;
                    any = true;
                    // The rest of this cell's row of pixels adds nothing.
                    x = (x / cellWidth + 1) * cellWidth - 1;
                }
            }
        }
        // Taken over before the output is made, because `patch` reads its pixels from `shown_`.
        shown_ = scaled;
        changed_ = false;
    }
    if (!any) {
        return {};
    }
    // A patch for most of the picture costs more than the picture. Sixels in the bottom row
    // of the screen could only be drawn from its corner, over everything above them.
    const bool inBottomRow =
        sixels && placement.top + placement.rows - 1 == placement.screenRows &&
        std::ranges::find(cells.end() - placement.columns, cells.end(), true) != cells.end();
    // More than half of the cells: of 2000, 1000 still go as patches and 1001 as the whole
    // picture.
    if (inBottomRow || static_cast<std::size_t>(std::ranges::count(cells, true)) * 2 > cellCount) {
        return whole(placement);
    }
    return patches(placement, cells);
}

// Records the complete state that later calls of `draw` compare with. `shown_` must be filled
// before `patch` reads it.
std::string PixelPicture::whole(const PicturePlacement& placement) {
    shown_ = scaledInto(placement);
    shownPalette_ = palette_;
    drawn_ = true;
    changed_ = false;
    drawnAt_ = placement;
    return patch(placement, 0, 0, placement.rows, placement.columns);
}

std::string PixelPicture::patches(const PicturePlacement& placement,
                                  const std::vector<bool>& cells) {
    // One rectangle for each run of rows with changed cells, as wide as their changes.
    std::string out;
    int runTop = -1;
    int left = placement.columns;
    int right = -1;
    // Goes one step past the last row: that step finds no cells, and so closes a run that reaches
    // the bottom.
    for (int row = 0; row <= placement.rows; ++row) {
        int rowLeft = placement.columns;
        int rowRight = -1;
        for (int column = 0; row < placement.rows && column < placement.columns; ++column) {
            if (cells[static_cast<std::size_t>(row * placement.columns + column)]) {
                rowLeft = std::min(rowLeft, column);
                rowRight = column;
            }
        }
        if (rowRight >= 0) {
            runTop = runTop < 0 ? row : runTop;
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
        } else if (runTop >= 0) {
            // Changes in columns 5 to 7 of row 3 and 2 to 6 of row 4 become one patch of 2 rows by
            // 6 columns at row 3, column 2. Unchanged cells inside it are sent again with the
            // pixels they already show.
            out += patch(placement, runTop, left, row - runTop, right - left + 1);
            runTop = -1;
            left = placement.columns;
            right = -1;
        }
    }
    return out;
}

// Cuts a rectangle of cells, counted from 0 within the grid, out of `shown_` and encodes it. A
// rectangle that covers the grid is sent as a whole picture, also when it comes from `patches`.
std::string PixelPicture::patch(const PicturePlacement& placement, int top, int left, int rows,
                                int columns) {
    const int cellWidth = placement.widthPixels / placement.columns;
    const int cellHeight = placement.heightPixels / placement.rows;
    const auto width = static_cast<std::size_t>(placement.widthPixels);
    std::string out;
    if (protocol_ == GraphicsProtocol::Kitty) {
        const bool all = rows == placement.rows && columns == placement.columns;
        const int patchWidth = columns * cellWidth;
        const int patchHeight = rows * cellHeight;
        std::vector<std::uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(patchWidth) *
                       static_cast<std::size_t>(patchHeight));
        for (int y = top * cellHeight; y < (top + rows) * cellHeight; ++y) {
            const auto start = shown_.begin() + static_cast<std::ptrdiff_t>(
                                                    static_cast<std::size_t>(y) * width +
                                                    static_cast<std::size_t>(left * cellWidth));
            pixels.insert(pixels.end(), start, start + patchWidth);
        }
        const IndexedImage image{patchWidth, patchHeight, pixels, palette_, columns, rows};
        // The whole image appears at the cursor, so the cursor is moved first. A patch is placed
        // by its pixel offset inside the image and needs no move: column 2 of cells 10 pixels wide
        // is x = 20.
        if (all) {
            appendCursorMove(out, placement.top, placement.left);
            out += kittyImage(image);
        } else {
            out += kittyPatch(image, left * cellWidth, top * cellHeight);
        }
        return out;
    }
    const bool all = rows == placement.rows && columns == placement.columns;
    if (!all) {
        // At the cursor, opaque: a terminal replaces every cell that a sixel image covers. It
        // ends above the screen's bottom row, so the cursor below it never scrolls.
        std::vector<std::uint8_t> pixels;
        for (int y = top * cellHeight; y < (top + rows) * cellHeight; ++y) {
            const auto start = shown_.begin() + static_cast<std::ptrdiff_t>(
                                                    static_cast<std::size_t>(y) * width +
                                                    static_cast<std::size_t>(left * cellWidth));
            pixels.insert(pixels.end(), start, start + columns * cellWidth);
        }
        out += kSixelsAtCursor;
        // The placement counts from 1 and the patch from 0, so their sum is again a position from
        // 1.
        appendCursorMove(out, placement.top + top, placement.left + left);
        // The cell counts are 0 because `sixelImage` does not use them; sixels cover as many cells
        // as their pixels reach.
        out += sixelImage({columns * cellWidth, rows * cellHeight, pixels, palette_, 0, 0});
        // mlterm shows the cursor again under an image drawn at it.
        out += kHideCursor;
        return out;
    }
    // The whole picture from the top left corner of the screen, which never scrolls: the
    // cells above and left of it in colour 0, the screen's colour beside the picture.
    const int originLeft = (placement.left - 1) * cellWidth;
    // With the grid at column 11 and cells 8 pixels wide, 80 pixels of colour 0 stand left of the
    // picture; the rows above it work alike.
    const int originTop = (placement.top - 1) * cellHeight;
    const int imageWidth = originLeft + placement.widthPixels;
    const int imageHeight = originTop + placement.heightPixels;
    std::vector<std::uint8_t> pixels(
        static_cast<std::size_t>(imageWidth) * static_cast<std::size_t>(imageHeight), 0);
    // Row by row, since the rows of the larger image are longer than those of `shown_`.
    for (int y = 0; y < placement.heightPixels; ++y) {
        std::copy_n(
            shown_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width),
            placement.widthPixels,
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(originTop + y) *
                                                             static_cast<std::size_t>(imageWidth) +
                                                         static_cast<std::size_t>(originLeft)));
    }
    out += kSixelsFromCorner;
    appendCursorMove(out, 1, 1);
    out += sixelImage({imageWidth, imageHeight, pixels, palette_, 0, 0});
    return out;
}

// Clearing `drawn_` makes the next `draw` send everything, whatever `shown_` still holds. Only
// kitty has an image to delete by its id; for sixels the result is empty.
std::string PixelPicture::erase() {
    if (!drawn_) {
        return {};
    }
    drawn_ = false;
    return protocol_ == GraphicsProtocol::Kitty ? kittyErase() : std::string();
}

}  // namespace bigdeal
