// A fill found one pixel at a time, breadth first, straight from what a fill must paint; the
// span fill of the console is checked against it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "console/Console.h"
#include "console/Framebuffer.h"
#include "console/SpanFill.h"

namespace bigdeal::testing {

/// Paints every pixel reachable from the start by steps left, right, up and down through
/// pixels not of the border colour, inside the area cut to the pixels. A row run between
/// border pixels (or area edges) whose pixels all have the paint colour at the start is reached
/// but does not pass the fill on; a start in such a run paints nothing.
inline void referenceFill(Framebuffer& pixels, const DrawingArea& area, Point start,
                          FillColours colours) {
    const int left = std::max(area.topLeft.x, 0);
    const int top = std::max(area.topLeft.y, 0);
    const int right = std::min(area.bottomRight.x, pixels.width() - 1);
    const int bottom = std::min(area.bottomRight.y, pixels.height() - 1);
    const auto inside = [&](int x, int y) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    if (!inside(start.x, start.y) || pixels.at(start.x, start.y) == colours.border) {
        return;
    }
    const Framebuffer original = pixels;
    const auto cell = [&](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width()) +
               static_cast<std::size_t>(x);
    };

    std::vector<bool> inPaintedRun(original.pixels().size(), false);
    for (int y = top; y <= bottom; ++y) {
        int x = left;
        while (x <= right) {
            if (original.at(x, y) == colours.border) {
                ++x;
                continue;
            }
            int end = x;
            bool allPaint = true;
            while (end <= right && original.at(end, y) != colours.border) {
                allPaint = allPaint && original.at(end, y) == colours.paint;
                ++end;
            }
            for (int runX = x; runX < end; ++runX) {
                inPaintedRun[cell(runX, y)] = allPaint;
            }
            x = end;
        }
    }

    std::vector<bool> reached(original.pixels().size(), false);
    std::deque<Point> waiting{start};
    reached[cell(start.x, start.y)] = true;
    while (!waiting.empty()) {
        const Point point = waiting.front();
        waiting.pop_front();
        if (inPaintedRun[cell(point.x, point.y)]) {
            continue;
        }
        pixels.at(point.x, point.y) = colours.paint;
        for (const Point step : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
            const Point next{point.x + step.x, point.y + step.y};
            if (inside(next.x, next.y) && !reached[cell(next.x, next.y)] &&
                original.at(next.x, next.y) != colours.border) {
                reached[cell(next.x, next.y)] = true;
                waiting.push_back(next);
            }
        }
    }
}

}  // namespace bigdeal::testing
