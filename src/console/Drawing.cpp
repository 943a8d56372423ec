// Drawing on the pixels of the mode in force: points, colours, rectangle outlines and fills,
// all clipped to the drawing area.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/Console.h"
#include "console/Numbers.h"
#include "console/SpanFill.h"

namespace bigdeal {

namespace {

/// A single-precision coordinate as a pixel coordinate. Values beyond the 16-bit range, which
/// the show never passes, are held at its ends so that clipping stays exact; a value that is
/// not a number counts as the lowest one and so lies off the screen.
int pixelCoordinate(float value) {
    constexpr double kLowest = -32768.0;
    constexpr double kHighest = 32767.0;
    const double rounded = roundHalfEven(static_cast<double>(value));
    if (!(rounded >= kLowest)) {
        return static_cast<int>(kLowest);
    }
    return static_cast<int>(std::min(rounded, kHighest));
}

/// The drawing area, cut to the pixels there are.
DrawingArea onScreen(const DrawingArea& area, const Framebuffer& pixels) {
    return DrawingArea{.topLeft = {std::max(area.topLeft.x, 0), std::max(area.topLeft.y, 0)},
                       .bottomRight = {std::min(area.bottomRight.x, pixels.width() - 1),
                                       std::min(area.bottomRight.y, pixels.height() - 1)}};
}

/// The pixels of row y from x1 to x2 (either order) that lie in the area.
void drawHorizontalEdge(Framebuffer& pixels, const DrawingArea& area, int y, int x1, int x2,
                        std::uint8_t colour) {
    if (y < area.topLeft.y || y > area.bottomRight.y) {
        return;
    }
    const int from = std::max(std::min(x1, x2), area.topLeft.x);
    const int to = std::min(std::max(x1, x2), area.bottomRight.x);
    if (from > to) {
        return;
    }
    std::memset(&pixels.at(from, y), colour, static_cast<std::size_t>(to - from + 1));
}

/// The pixels of column x from y1 to y2 (either order) that lie in the area.
void drawVerticalEdge(Framebuffer& pixels, const DrawingArea& area, int x, int y1, int y2,
                      std::uint8_t colour) {
    if (x < area.topLeft.x || x > area.bottomRight.x) {
        return;
    }
    const int from = std::max(std::min(y1, y2), area.topLeft.y);
    const int to = std::min(std::max(y1, y2), area.bottomRight.y);
    for (int y = from; y <= to; ++y) {
        pixels.at(x, y) = colour;
    }
}

}  // namespace

PointCoordinate::PointCoordinate(std::int16_t x, std::int16_t y) : pixel{x, y} {}

PointCoordinate::PointCoordinate(float x, float y)
    : pixel{pixelCoordinate(x), pixelCoordinate(y)} {}

std::uint8_t Console::settleColour(int colour) const {
    if (colour == -1) {
        return display_.info->textColour;
    }
    const auto number = static_cast<std::uint8_t>(colour & 0xFF);
    return std::min(number, display_.info->highestColour);
}

void Console::requireGraphicsMode(std::string_view where) {
    if (display_.info->mode == ScreenMode::StartupText) {
        raiseRuntimeError(RuntimeError::IllegalFunctionCall, where);
    }
}

void Console::drawBox(PointCoordinate first, PointCoordinate second, int colour) {
    requireGraphicsMode("drawBox");
    const std::uint8_t number = settleColour(colour);
    const auto [x1, y1] = first.pixel;
    const auto [x2, y2] = second.pixel;
    Framebuffer& pixels = display_.pixels;
    const DrawingArea area = onScreen(display_.drawingArea, pixels);
    drawHorizontalEdge(pixels, area, y2, x1, x2, number);
    drawHorizontalEdge(pixels, area, y1, x1, x2, number);
    drawVerticalEdge(pixels, area, x2, y1, y2, number);
    drawVerticalEdge(pixels, area, x1, y1, y2, number);
    display_.lastPoint = second.pixel;
}

void Console::floodFill(PointCoordinate start, int paintColour, int borderColour) {
    requireGraphicsMode("floodFill");
    const std::uint8_t paint = settleColour(paintColour);
    const std::uint8_t border = borderColour == -1 ? paint : settleColour(borderColour);
    display_.lastPoint = start.pixel;
    const DrawingArea& area = display_.drawingArea;
    if (spanFill(display_.pixels, area, start.pixel, FillColours{paint, border},
                 spanQueueCapacity(area)) == FillOutcome::QueueFull) {
        raiseRuntimeError(RuntimeError::OutOfMemory, "floodFill");
    }
}

}  // namespace bigdeal
