// The fill pixel by pixel: a breadth-first walk over the pixels, the runs already of the paint
// colour found first.
#include "support/ReferenceFill.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace bigdeal::support {

// Works in two passes: the first marks the row runs that block the fill, the second walks outward
// from the start. Cutting the area to the pixels first keeps later accesses in range; an area that
// ends up empty contains no start and returns at once.
void referenceFill(Framebuffer& pixels, const DrawingArea& area, Point start, FillColours colours) {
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
    // Runs and borders are judged on this copy, so painting cannot change what the walk sees.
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
                // One pixel of another colour clears the flag for its whole run. With B border, P
                // paint and O other, "BPPBPOB" marks the run at 1 to 2 but not the one at 4 to 5.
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
    // Pixels are marked when queued, not when taken out, so none is queued twice.
    reached[cell(start.x, start.y)] = true;
    while (!waiting.empty()) {
        const Point point = waiting.front();
        waiting.pop_front();
        // Skipping the paint changes nothing, as the pixel already has that colour; skipping its
        // neighbours is what stops the fill here.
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

}  // namespace bigdeal::support
