// The comparison looks, for every pixel of the window's picture, at the source pixels under it
// and under its neighbours: where they are all one colour the window must show exactly that
// colour; where they differ it may show any blend of them, but nothing outside their range.
#include "PictureMatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "backends/window/PictureGeometry.h"
#include "support/PngFiles.h"

namespace bigdeal::support {

namespace {

/// Rounding and dithering in the renderer may shift a channel by this much.
constexpr int kTolerance = 3;

std::size_t offset(const RgbPicture& picture, int x, int y) {
    return 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                static_cast<std::size_t>(x));
}

/// The source pixels that the smooth pass may blend into a screen pixel: those within three
/// quarters of a source pixel of the point that the screen pixel's centre falls on.
std::pair<int, int> sourceSpan(int screen, int screenSize, int sourceSize) {
    double centre = (screen + 0.5) * sourceSize / screenSize;
    int first = static_cast<int>(std::floor(centre - 0.75));
    int last = static_cast<int>(std::floor(centre + 0.75));
    return {std::max(first, 0), std::min(last, sourceSize - 1)};
}

/// The colours a screen pixel may show: per channel, the lowest and the highest of the
/// source pixels under it; black for the bars.
struct Bounds {
    std::array<int, 3> low{};
    std::array<int, 3> high{};
};

Bounds boundsOf(const RgbPicture& source, std::pair<int, int> columns, std::pair<int, int> rows) {
    Bounds bounds;
    bounds.low.fill(255);
    for (int sy = rows.first; sy <= rows.second; ++sy) {
        for (int sx = columns.first; sx <= columns.second; ++sx) {
            std::size_t at = offset(source, sx, sy);
            for (std::size_t c = 0; c < 3; ++c) {
                bounds.low[c] = std::min<int>(bounds.low[c], source.rgb[at + c]);
                bounds.high[c] = std::max<int>(bounds.high[c], source.rgb[at + c]);
            }
        }
    }
    return bounds;
}

}  // namespace

RgbPicture readPng(const std::filesystem::path& path) {
    RgbImage image = readRgbPng(path);
    return {image.width, image.height, std::move(image.rgb)};
}

ExpectedWait expectedWaitOf(const Dump& dump) {
    ExpectedWait wait{readPng(dump.picture), {}};
    const std::string kind = dump.field("wait");
    const auto [row, column] = dump.cursor();
    if ((kind == "line" || kind == "end") && row > 0) {
        const int cellHeight = wait.picture.height / 25;
        wait.cursorCell = {(column - 1) * 8, (row - 1) * cellHeight, 8, cellHeight};
        wait.cursorDrawn = kind == "line";
    }
    return wait;
}

std::string differenceFromScaled(const RgbPicture& expected, const RgbPicture& shown,
                                 SourceArea ignored) {
    if (expected.width <= 0 || shown.width <= 0) {
        return "no picture to compare";
    }
    PixelRect area = window::pictureRect(shown.width, shown.height);
    std::vector<std::pair<int, int>> columns;
    for (int x = 0; x < area.width; ++x) {
        columns.push_back(sourceSpan(x, area.width, expected.width));
    }
    // Many screen rows fall on the same source rows, so the colours allowed along a row are
    // worked out once for all of them.
    const Bounds bar;
    std::vector<Bounds> rowBounds(static_cast<std::size_t>(area.width));
    std::pair<int, int> boundedRows{-1, -1};
    int differing = 0;
    std::string first;
    for (int y = 0; y < shown.height; ++y) {
        bool rowInside = y >= area.y && y < area.y + area.height;
        std::pair<int, int> rows{};
        if (rowInside) {
            rows = sourceSpan(y - area.y, area.height, expected.height);
            if (rows != boundedRows) {
                for (std::size_t x = 0; x < columns.size(); ++x) {
                    rowBounds[x] = boundsOf(expected, columns[x], rows);
                }
                boundedRows = rows;
            }
        }
        for (int x = 0; x < shown.width; ++x) {
            bool inside = rowInside && x >= area.x && x < area.x + area.width;
            const Bounds* bounds = &bar;
            if (inside) {
                auto column = static_cast<std::size_t>(x - area.x);
                auto [left, right] = columns[column];
                if (right >= ignored.x && left < ignored.x + ignored.width &&
                    rows.second >= ignored.y && rows.first < ignored.y + ignored.height) {
                    continue;
                }
                bounds = &rowBounds[column];
            }
            std::size_t at = offset(shown, x, y);
            bool fits = true;
            for (std::size_t c = 0; c < 3; ++c) {
                int value = shown.rgb[at + c];
                fits = fits && value >= bounds->low[c] - kTolerance &&
                       value <= bounds->high[c] + kTolerance;
            }
            if (!fits) {
                if (differing == 0) {
                    first = " (first at " + std::to_string(x) + "," + std::to_string(y) + " " +
                            (inside ? "in the picture" : "in the bars") + ")";
                }
                ++differing;
            }
        }
    }
    if (differing == 0) {
        return {};
    }
    return std::to_string(differing) + " of " + std::to_string(shown.width * shown.height) +
           " pixels differ" + first;
}

}  // namespace bigdeal::support
