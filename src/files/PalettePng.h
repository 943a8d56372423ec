// Palette pictures encoded as PNG in memory, with the compression chosen for the show's screens.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace bigdeal {

/// How the picture's rows are filtered and compressed: libpng's filter mask, zlib's level and
/// strategy, and the memory zlib takes (its window and hash table sizes as powers of two).
struct PngCompression {
    int filters;
    int level;
    int strategy;
    int windowBits;
    int memoryLevel;
};

/// The show's screens are a few large areas of one colour each, with text and lines between.
/// At four bits a pixel and unfiltered, zlib's level 3 compresses them as small as any filter
/// and strategy at its speed: finer filters take the runs apart and cost up to three times as
/// long, level 6 makes files a third smaller at twice the time, the run-length strategy files
/// twice as large. An 8 KB window finds the row above as well as the full 32 KB one; with
/// small hash tables it needs 40 KB instead of 256 KB, which the C library keeps from
/// one file to the next rather than handing back and faulting in again.
/// bench/dump_png_bench.cpp measures the choices on a whole game's screens.
extern const PngCompression screenCompression;

/// Encodes a picture of colour numbers (width × height bytes) shown through a palette of up to
/// 256 colours (3 bytes each) into `png`: a palette PNG of four bits a pixel for up to 16
/// colours, else eight. The same picture always gives the same bytes. False and a message in
/// `error` when libpng refuses it.
bool encodePalettePng(int width, int height, std::span<const std::uint8_t> colourNumbers,
                      std::span<const std::uint8_t> paletteRgb, const PngCompression& compression,
                      std::string& png, std::string& error);

}  // namespace bigdeal
