#include "backends/terminal/BlockSymbols.h"

#include <chafa.h>

#include <cstddef>

#include "backends/terminal/BlockGlyphs.h"

namespace bigdeal {

namespace {

template <typename T, void (*release)(T*)>
struct Releaser {
    void operator()(T* object) const { release(object); }
};

using SymbolMap = std::unique_ptr<ChafaSymbolMap, Releaser<ChafaSymbolMap, chafa_symbol_map_unref>>;
using CanvasConfig =
    std::unique_ptr<ChafaCanvasConfig, Releaser<ChafaCanvasConfig, chafa_canvas_config_unref>>;
using Canvas = std::unique_ptr<ChafaCanvas, Releaser<ChafaCanvas, chafa_canvas_unref>>;

constexpr char32_t kFullBlock = U'\u2588';
/// Marks the pixels of cells that are no picture cells; they go to libchafa as black.
constexpr std::uint8_t kOutside = 0xFF;

/// The palette entry nearest to a colour that libchafa packed as 0xRRGGBB.
std::uint8_t nearestPaletteEntry(const std::array<Rgb, 16>& palette, int packed) {
    const int red = (packed >> 16) & 0xFF;
    const int green = (packed >> 8) & 0xFF;
    const int blue = packed & 0xFF;
    std::size_t best = 0;
    int bestDistance = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].red - red;
        const int dg = palette[i].green - green;
        const int db = palette[i].blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

struct BlockSymbols::Chafa {
    CanvasConfig config;
    Canvas canvas;
    int columns = 0;
    int rows = 0;
};

BlockSymbols::BlockSymbols() : chafa_(std::make_unique<Chafa>()) {
    // libchafa works in threads of its own otherwise; one thread leaves the signals that the
    // terminal host handles to the one thread that expects them.
    chafa_set_n_threads(1);
    const SymbolMap symbols(chafa_symbol_map_new());
    // Blank, the four halves and the quadrants: stripes and corners read as such, and no
    // font leaves gaps, since a cell of one colour is a blank, never the full block.
    chafa_symbol_map_add_by_tags(
        symbols.get(), static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_HALF |
                                                    CHAFA_SYMBOL_TAG_QUAD));
    chafa_->config.reset(chafa_canvas_config_new());
    ChafaCanvasConfig* config = chafa_->config.get();
    chafa_canvas_config_set_symbol_map(config, symbols.get());
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    // Exact colours of the picture: no dithering, no contrast stretch; the median of each
    // part of a cell is one of its own colours, where the average would mix two.
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
}

BlockSymbols::~BlockSymbols() = default;

const std::vector<BlockCell>& BlockSymbols::cellsOf(const Frame& frame,
                                                    const std::vector<bool>& isPicture) {
    const auto width = static_cast<std::size_t>(frame.widthPixels);
    const auto height = static_cast<std::size_t>(frame.heightPixels);
    const auto cellCount =
        static_cast<std::size_t>(frame.columns) * static_cast<std::size_t>(frame.rows);
    // The picture cells' colour numbers, every other cell's pixels kOutside: what libchafa
    // finds for a cell depends on its own pixels only, so the answer for the same picture
    // cells holds.
    std::vector<std::uint8_t> pixels(width * height, kOutside);
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t row = y / static_cast<std::size_t>(frame.cellHeightPixels);
        for (std::size_t x = 0; x < width; x += 8) {
            const std::size_t cell = row * static_cast<std::size_t>(frame.columns) + x / 8;
            if (isPicture[cell]) {
                for (std::size_t i = x; i < x + 8; ++i) {
                    pixels[y * width + i] = frame.pixels[y * width + i] & 15u;
                }
            }
        }
    }
    if (pixels == lastPixels_ && frame.palette == lastPalette_ && lastCells_.size() == cellCount) {
        return lastCells_;
    }
    std::vector<std::uint8_t> rgba(width * height * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::uint8_t* out = &rgba[i * 4];
        out[3] = 0xFF;
        if (pixels[i] != kOutside) {
            const Rgb colour = frame.palette[pixels[i]];
            out[0] = colour.red;
            out[1] = colour.green;
            out[2] = colour.blue;
        }
    }
    if (!chafa_->canvas || chafa_->columns != frame.columns || chafa_->rows != frame.rows) {
        chafa_canvas_config_set_geometry(chafa_->config.get(), frame.columns, frame.rows);
        chafa_->canvas.reset(chafa_canvas_new(chafa_->config.get()));
        chafa_->columns = frame.columns;
        chafa_->rows = frame.rows;
    }
    ChafaCanvas* canvas = chafa_->canvas.get();
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                                 frame.widthPixels, frame.heightPixels, frame.widthPixels * 4);
    lastCells_.assign(cellCount, BlockCell{});
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column) {
            const std::size_t index = static_cast<std::size_t>(row * frame.columns + column);
            if (!isPicture[index]) {
                continue;
            }
            gint foreground = 0;
            gint background = 0;
            chafa_canvas_get_colors_at(canvas, column, row, &foreground, &background);
            BlockCell& cell = lastCells_[index];
            cell.character = chafa_canvas_get_char_at(canvas, column, row);
            cell.foreground = nearestPaletteEntry(frame.palette, foreground);
            cell.background = nearestPaletteEntry(frame.palette, background);
            if (cell.character == kFullBlock) {
                cell.background = cell.foreground;
            }
            if (cell.character == kFullBlock || cell.foreground == cell.background) {
                cell.character = U' ';
                cell.foreground = cell.background;
            } else if (const auto complement = bottomComplementOf(cell.character)) {
                cell.character = *complement;
                std::swap(cell.foreground, cell.background);
            }
        }
    }
    lastPixels_ = std::move(pixels);
    lastPalette_ = frame.palette;
    return lastCells_;
}

}  // namespace bigdeal
