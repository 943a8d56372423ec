#include "console/CellReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstring>
#include <utility>

#include "console/Font.h"
#include "pc/Cp437.h"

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

    const std::uint8_t* find(const BitmapKey& key) const {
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

constexpr std::uint64_t kEveryByte = 0x0101'0101'0101'0101ULL;
constexpr std::uint64_t kEveryHighBit = 0x8080'8080'8080'8080ULL;

/// The high bit set in each byte of the word that is zero, and nothing else.
std::uint64_t zeroBytes(std::uint64_t word) {
    constexpr std::uint64_t kLowBits = 0x7F7F'7F7F'7F7F'7F7FULL;
    return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

/// The glyph row of eight pixels from their bytes' high bits: the first pixel in memory is the
/// row's high bit.
std::uint8_t glyphRowOf(std::uint64_t highBits) {
    return static_cast<std::uint8_t>(((highBits >> 7) * 0x8040'2010'0804'0201ULL) >> 56);
}

/// What is known of a cell while its pixel rows are read one after another.
struct CellState {
    Bitmap bitmap{};
    std::uint8_t colour = 0;
    bool unreadable = false;
};

/// Whether a row of pixels is all colour 0, by the C library's comparison, which takes the
/// widest steps the processor has.
bool blankRow(const std::uint8_t* row, std::size_t pixels) {
    static constexpr std::array<std::uint8_t, 640> kBlank{};
    for (std::size_t at = 0; at < pixels; at += kBlank.size()) {
        if (std::memcmp(row + at, kBlank.data(), std::min(kBlank.size(), pixels - at)) != 0) {
            return false;
        }
    }
    return true;
}

/// One pixel row of a cell, eight pixels looked at as one word: the glyph's colour is the
/// first colour met, and any other colour makes the cell unreadable.
void readCellRow(CellState& cell, const std::uint8_t* pixels, std::size_t y) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t eight = 0;
    std::memcpy(&eight, pixels, sizeof eight);
    if (eight == 0) {
        return;
    }
    if (cell.colour == 0) {
        cell.colour = pixels[std::countr_zero(~zeroBytes(eight) & kEveryHighBit) / 8];
    }
    const std::uint64_t inColour = zeroBytes(eight ^ (kEveryByte * cell.colour));
    if ((inColour | zeroBytes(eight)) != kEveryHighBit) {
        cell.unreadable = true;
        return;
    }
    cell.bitmap[y] = glyphRowOf(inColour);
}

/// Reads cells into glyphs, remembering the last bitmap looked up: the cells of a filled area,
/// or of a line of one character, look up the same bitmap one after another.
class CellResolver {
  public:
    explicit CellResolver(const GlyphIndex& index) : index_(index) {}

    CellReading readingOf(const CellState& cell) {
        if (cell.unreadable) {
            return {U'\uFFFD', 0};
        }
        if (cell.colour == 0) {
            return {U' ', 0};
        }
        const BitmapKey key = keyOf(cell.bitmap);
        if (!looked_ || key != lastKey_) {
            const std::uint8_t* code = index_.find(key);
            lastCharacter_ = code != nullptr ? cp437ToUnicode(*code) : U'\uFFFD';
            lastKey_ = key;
            looked_ = true;
        }
        return {lastCharacter_, lastCharacter_ == U'\uFFFD' ? std::uint8_t{0} : cell.colour};
    }

  private:
    const GlyphIndex& index_;
    bool looked_ = false;
    BitmapKey lastKey_;
    char32_t lastCharacter_ = U'\uFFFD';
};

}  // namespace

// A text row is read a pixel row at a time across all its cells, in the order the pixels lie
// in memory, and a pixel row that is blank throughout (most are) is passed over at once.
std::vector<CellReading> readCells(const Framebuffer& pixels, int columns, int rows,
                                   int cellHeightPixels) {
    CellResolver resolver(glyphIndex(cellHeightPixels));
    const auto width = static_cast<std::size_t>(pixels.width());
    const auto cellPixels = static_cast<std::size_t>(8 * columns);
    const auto cellHeight = static_cast<std::size_t>(cellHeightPixels);
    std::vector<CellReading> cells;
    cells.reserve(static_cast<std::size_t>(columns * rows));
    std::vector<CellState> row(static_cast<std::size_t>(columns));
    for (std::size_t top = 0; top < static_cast<std::size_t>(rows) * cellHeight;
         top += cellHeight) {
        std::fill(row.begin(), row.end(), CellState{});
        for (std::size_t y = 0; y < cellHeight; ++y) {
            const std::uint8_t* line = pixels.pixels().data() + (top + y) * width;
            if (blankRow(line, cellPixels)) {
                continue;
            }
            // A row of one colour throughout, as a filled area is, gives every cell a full
            // glyph row in that colour.
            if (std::memcmp(line, line + 1, cellPixels - 1) == 0) {
                for (CellState& cell : row) {
                    cell.unreadable |= cell.colour != 0 && cell.colour != line[0];
                    cell.colour = line[0];
                    cell.bitmap[y] = 0xFF;
                }
                continue;
            }
            for (std::size_t column = 0; column < row.size(); ++column) {
                if (!row[column].unreadable) {
                    readCellRow(row[column], line + 8 * column, y);
                }
            }
        }
        for (const CellState& cell : row) {
            cells.push_back(resolver.readingOf(cell));
        }
    }
    return cells;
}

}  // namespace bigdeal
