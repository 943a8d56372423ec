#include "console/CellReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstring>
#include <utility>

#include "console/Cp437.h"
#include "console/Font.h"

namespace bigdeal {

namespace {

using Bitmap = std::array<std::uint8_t, 14>;

/// A glyph's rows as two numbers: sorted and found by comparing numbers instead of calling
/// memcmp for every comparison.
struct BitmapKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend auto operator<=>(const BitmapKey&, const BitmapKey&) = default;
};

BitmapKey keyOf(const Bitmap& bitmap) {
    BitmapKey key;
    std::memcpy(&key.high, bitmap.data(), sizeof key.high);
    std::memcpy(&key.low, bitmap.data() + sizeof key.high, bitmap.size() - sizeof key.high);
    return key;
}

// Every non-blank glyph of one font, sorted by bitmap, the lowest code first among equals.
class GlyphIndex {
  public:
    explicit GlyphIndex(int cellHeight) {
        for (int code = 0; code < 256; ++code) {
            Bitmap bitmap{};
            const auto rows = glyphRows(static_cast<std::uint8_t>(code), cellHeight);
            std::copy(rows.begin(), rows.end(), bitmap.begin());
            if (std::any_of(bitmap.begin(), bitmap.end(), [](std::uint8_t b) { return b != 0; })) {
                entries_.emplace_back(keyOf(bitmap), static_cast<std::uint8_t>(code));
            }
        }
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
    }

    const std::uint8_t* find(const Bitmap& bitmap) const {
        const BitmapKey key = keyOf(bitmap);
        const auto it = std::lower_bound(
            entries_.begin(), entries_.end(), key,
            [](const Entry& entry, const BitmapKey& k) { return entry.first < k; });
        if (it == entries_.end() || it->first != key) {
            return nullptr;
        }
        return &it->second;
    }

  private:
    using Entry = std::pair<BitmapKey, std::uint8_t>;
    std::vector<Entry> entries_;
};

const GlyphIndex& glyphIndex(int cellHeight) {
    static const GlyphIndex index8(8);
    static const GlyphIndex index14(14);
    return cellHeight == 14 ? index14 : index8;
}

constexpr std::uint64_t everyByte = 0x0101'0101'0101'0101ULL;
constexpr std::uint64_t everyHighBit = 0x8080'8080'8080'8080ULL;

/// The high bit set in each byte of the word that is zero, and nothing else.
std::uint64_t zeroBytes(std::uint64_t word) {
    constexpr std::uint64_t lowBits = 0x7F7F'7F7F'7F7F'7F7FULL;
    return ~(((word & lowBits) + lowBits) | word | lowBits);
}

/// The glyph row of eight pixels from their bytes' high bits: the first pixel in memory is the
/// row's high bit.
std::uint8_t glyphRowOf(std::uint64_t highBits) {
    return static_cast<std::uint8_t>(((highBits >> 7) * 0x8040'2010'0804'0201ULL) >> 56);
}

// A row of eight pixels is looked at as one word: most cells of the show are blank or all of
// one colour.
CellReading readCell(const Framebuffer& pixels, int left, int top, int cellHeight,
                     const GlyphIndex& index) {
    static_assert(std::endian::native == std::endian::little);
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
        if (colour == 0) {
            colour = row[std::countr_zero(~zeroBytes(eight) & everyHighBit) / 8];
        }
        const std::uint64_t inColour = zeroBytes(eight ^ (everyByte * colour));
        if ((inColour | zeroBytes(eight)) != everyHighBit) {
            return {U'\uFFFD', 0};
        }
        bitmap[static_cast<std::size_t>(y)] = glyphRowOf(inColour);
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
