/*
 * Encodes the picture wholly in memory before any file is made, then writes the bytes.
 */
#include "files/PalettePngFile.h"

#include "files/AtomicFile.h"
#include "files/PalettePng.h"

namespace bigdeal {

bool writePalettePng(const OpenFolder& folder, const std::string& name, int width, int height,
                     std::span<const std::uint8_t> colourNumbers,
                     std::span<const std::uint8_t> paletteRgb, std::string& error) {
    std::string png;
    encodePalettePng(width, height, colourNumbers, paletteRgb, png);
    // Encoding reports no failure, so `error` comes from the write alone.
    return writeNewFileAtomically(folder, name, png, error);
}

}  // namespace bigdeal
