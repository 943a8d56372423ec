// One picture of the console as the host shows it: colour numbers, the palette in force, the
// text grid with how each cell reads, and what the console is about to wait for.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace bigdeal {

/// A colour of the palette, 0 to 255 per channel.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// How one text cell reads: U+0020 when all its pixels are colour 0, the character of the
/// code page 437 glyph it shows exactly, or U+FFFD for anything else (pictures, half glyphs).
struct CellReading {
    char32_t character = U' ';
    std::uint8_t colour = 0;  ///< the glyph's colour number; 0 for a blank or unreadable cell
};

/// The line editor's cursor while it waits for a key: the cell it marks and how. The cursor
/// is drawn into the pixels by inverting the cell (exclusive-or with `colour`), the lower half
/// of it in insert mode; the cell readings are those of the cell without it.
struct EditCursor {
    int row = 0;  ///< 1-based; 0 when no cursor is shown
    int column = 0;
    bool insertMode = false;
    std::uint8_t colour = 0;  ///< the colour number the cell is inverted with
};

/// Why the console presents: it waits for a key or a line, the line editor changed the
/// screen while a line is typed, or the program ends.
enum class WaitKind { Key, Line, Edit, End };

/// Everything a host needs to show the screen. The spans stay valid until the next call into
/// the console.
struct Frame {
    int modeNumber = 0;  ///< 1, 2, 8 or 9; 0 for the start-up text mode
    int widthPixels = 0;
    int heightPixels = 0;
    int columns = 0;
    int rows = 0;
    int cellHeightPixels = 0;
    std::span<const std::uint8_t> pixels;  ///< row-major colour numbers, width × height
    std::array<Rgb, 16> palette{};
    int cursorRow = 1;
    int cursorColumn = 1;
    WaitKind wait = WaitKind::Edit;
    char awaitedKey = 0;    ///< the letter of a key-wait
    EditCursor editCursor;  ///< the line editor's cursor of an Edit frame
    /// The text rows that characters were written to since the last wait, bit r − 1 for row r;
    /// a row's mark moves with it when the text window scrolls. A row written again with the
    /// same text is marked too: what a screen reader should say anew at this wait.
    std::uint32_t writtenRows = 0;
    /// rows × columns, row-major; empty for a host that does not want cell readings.
    std::span<const CellReading> cells;
};

}  // namespace bigdeal
