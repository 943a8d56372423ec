// Reads the text grid back from the pixels: which code page 437 glyph, if any, each cell shows.
#pragma once

#include <vector>

#include "console/Framebuffer.h"
#include "host/Frame.h"

namespace bigdeal {

/// How every cell of a grid of `columns` × `rows` cells of 8 × `cellHeightPixels` reads: a
/// blank when all its pixels are colour 0; the glyph's character when its other pixels all
/// have one colour and form exactly that glyph (the lowest code wins); else U+FFFD.
std::vector<CellReading> readCells(const Framebuffer& pixels, int columns, int rows,
                                   int cellHeightPixels);

}  // namespace bigdeal
