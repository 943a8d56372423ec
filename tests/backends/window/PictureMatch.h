// Compares what a window shows with the console's picture at its own size: the picture
// scaled into the window's 4:3 area, black bars around it, and only the pixels where the
// scaling meets an edge between two colours allowed to be blends of them.
#pragma once

#include <filesystem>
#include <string>

#include "backends/window/Picture.h"
#include "support/HeadlessDumps.h"

namespace bigdeal::support {

using window::RgbPicture;

/// A PNG file as RGB; an empty picture when it cannot be read.
RgbPicture readPng(const std::filesystem::path& path);

/// A rectangle of source pixels.
struct SourceArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Empty when `shown` (the window's whole drawable area) shows `expected`, but for the screen
/// pixels over `ignored`; otherwise a line that says how many pixels differ and where the
/// first one is.
std::string differenceFromScaled(const RgbPicture& expected, const RgbPicture& shown,
                                 SourceArea ignored = {});

/// What the window must show at one wait.
struct ExpectedWait {
    RgbPicture picture;        ///< the headless dump, at the mode's own size
    SourceArea cursorCell;     ///< the cell of the editor's cursor, left out of the comparison
    bool cursorDrawn = false;  ///< the window shows the cursor there
};

/// The headless dump as a wait the window must show: while a line is typed the window draws
/// the editor's cursor, which the dump leaves out; at the end the cell is left out too.
ExpectedWait expectedWaitOf(const Dump& dump);

}  // namespace bigdeal::support
