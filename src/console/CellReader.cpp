#include "console/CellReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "console/Cp437.h"
#include "console/Font.h"

namespace bigdeal {

namespace {

using Bitmap = std::array<std::uint8_t, 14>;

// Every non-blank glyph of one font, sorted by bitmap, the lowest code first among equals.
class GlyphIndex {
  public:
    explicit GlyphIndex(int cellHeight) {
        for (int code = 0; code < 256; ++code) {
            Bitmap bitmap{};
            const auto rows = glyphRows(static_cast<std::uint8_t>(code), cellHeight);
            std::copy(rows.begin(), rows.end(), bitmap.begin());
            if (std::any_of(bitmap.begin(), bitmap.end(), [](std::uint8_t b) { return b != 0; })) {
                entries_.emplace_back(bitmap, static_cast<std::uint8_t>(code));
            }
        }
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
    }

    const std::uint8_t* find(const Bitmap& bitmap) const {
        const auto it =
            std::lower_bound(entries_.begin(), entries_.end(), bitmap,
                             [](const Entry& entry, const Bitmap& b) { return entry.first < b; });
        if (it == entries_.end() || it->first != bitmap) {
            return nullptr;
        }
        return &it->second;
    }

  private:
    using Entry = std::pair<Bitmap, std::uint8_t>;
    std::vector<Entry> entries_;
};

const GlyphIndex& glyphIndex(int cellHeight) {
    static const GlyphIndex index8(8);
    static const GlyphIndex index14(14);
    return cellHeight == 14 ? index14 : index8;
}

CellReading readCell(const Framebuffer& pixels, int left, int top, int cellHeight,
                     const GlyphIndex& index) {
    Bitmap bitmap{};
    std::uint8_t colour = 0;
    for (int y = 0; y < cellHeight; ++y) {
        const std::uint8_t* row =
            pixels.pixels().data() + static_cast<std::size_t>((top + y) * pixels.width() + left);
        std::uint64_t eight = 0;
        std::memcpy(&eight, row, sizeof eight);
        if (eight == 0) {
            continue;
        }
        std::uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t pixel = row[x];
            if (pixel == 0) {
                continue;
            }
            if (colour != 0 && pixel != colour) {
                return {U'\uFFFD', 0};
            }
            colour = pixel;
            bits = static_cast<std::uint8_t>(bits | (0x80 >> x));
        }
        bitmap[static_cast<std::size_t>(y)] = bits;
    }
    if (colour == 0) {
        return {U' ', 0};
    }
    if (const std::uint8_t* code = index.find(bitmap)) {
        return {cp437ToUnicode(*code), colour};
    }
    return {U'\uFFFD', 0};
}

}  // namespace

std::vector<CellReading> readCells(const Framebuffer& pixels, int columns, int rows,
                                   int cellHeightPixels) {
    const GlyphIndex& index = glyphIndex(cellHeightPixels);
    std::vector<CellReading> cells;
    cells.reserve(static_cast<std::size_t>(columns * rows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            cells.push_back(
                readCell(pixels, 8 * column, cellHeightPixels * row, cellHeightPixels, index));
        }
    }
    return cells;
}

}  // namespace bigdeal
