// A frame for the terminal tests that owns its pixels and cell readings.
#pragma once

#include <cstdint>
#include <vector>

#include "host/Frame.h"
#include "support/StandardColours.h"

namespace bigdeal {

/// The standard 16 colours of the 16-colour modes.
inline const std::array<Rgb, 16>& kStandardColours = support::standardColours();

/// A blank screen of `columns` × 25 cells of 8 × `cellHeight` pixels, to be painted on.
struct TestFrame {
    TestFrame(int columnCount, int cellHeight)
        : columns(columnCount),
          cellHeightPixels(cellHeight),
          pixels(static_cast<std::size_t>(columnCount * 8 * 25 * cellHeight), 0),
          cells(static_cast<std::size_t>(columnCount * 25)) {}

    /// Sets the pixels [x0, x1) × [y0, y1) to the colour; the cell readings are left alone.
    void fill(int x0, int y0, int x1, int y1, std::uint8_t colour) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                pixels[static_cast<std::size_t>(y * columns * 8 + x)] = colour;
            }
        }
    }

    CellReading& cell(int row, int column) {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }

    Frame frame() const {
        Frame f;
        f.modeNumber = columns == 40 ? 1 : 9;
        f.widthPixels = columns * 8;
        f.heightPixels = 25 * cellHeightPixels;
        f.columns = columns;
        f.rows = 25;
        f.cellHeightPixels = cellHeightPixels;
        f.pixels = pixels;
        f.palette = kStandardColours;
        f.cells = cells;
        return f;
    }

    int columns;
    int cellHeightPixels;
    std::vector<std::uint8_t> pixels;
    std::vector<CellReading> cells;
};

}  // namespace bigdeal
