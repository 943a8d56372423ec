// A fill found one pixel at a time, breadth first, straight from what a fill must paint; the
// span fill of the console is checked against it.
#pragma once

#include "console/Console.h"
#include "console/Framebuffer.h"
#include "console/SpanFill.h"

namespace bigdeal::support {

/// Paints every pixel reachable from the start by steps left, right, up and down through
/// pixels not of the border colour, inside the area cut to the pixels. A row run between
/// border pixels (or area edges) whose pixels all have the paint colour at the start is reached
/// but does not pass the fill on; a start in such a run paints nothing.
void referenceFill(Framebuffer& pixels, const DrawingArea& area, Point start, FillColours colours);

}  // namespace bigdeal::support
