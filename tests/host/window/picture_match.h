// Compares what a window shows with the console's picture at its own size: the picture
// scaled into the window's 4:3 area, black bars around it, and only the pixels where the
// scaling meets an edge between two colours allowed to be blends of them.
#pragma once

#include <filesystem>
#include <string>

#include "host/window/Picture.h"

namespace bigdeal::testing {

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

}  // namespace bigdeal::testing
