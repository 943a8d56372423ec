// The fill of a region by horizontal spans, on bare pixels: what floodFill does once its
// arguments are settled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/Console.h"
#include "console/Framebuffer.h"

namespace bigdeal {

/// How a fill ended.
enum class FillOutcome {
    Completed,
    QueueFull,  ///< the queue of waiting spans ran out; what was painted stays painted
};

/// The colours of one fill.
struct FillColours {
    std::uint8_t paint = 0;
    std::uint8_t border = 0;
};

/// A queue that no fill inside this area can outgrow: every span enters the queue once, and a
/// row of the area holds at most one span for every two pixels (span, border, span, ...).
std::size_t spanQueueCapacity(const DrawingArea& area);

/// Paints the region around the start that is bounded by the border colour and the area (the
/// area clipped to the pixels). A start outside the area or on the border colour changes
/// nothing; a span whose pixels all had the paint colour already neither changes nor spreads.
/// At most `queueCapacity` spans wait at once.
FillOutcome spanFill(Framebuffer& pixels, const DrawingArea& area, Point start, FillColours colours,
                     std::size_t queueCapacity);

}  // namespace bigdeal
