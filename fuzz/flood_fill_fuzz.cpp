// The span fill against a fill found pixel by pixel, on small pictures made of the input: with
// a queue of full capacity the two must agree exactly; with a short queue the span fill may
// stop early but must paint nothing the full fill would not.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Require.h"
#include "console/Console.h"
#include "console/Framebuffer.h"
#include "console/SpanFill.h"
#include "support/ReferenceFill.h"

namespace {

/// Reads the input a byte at a time, zeros once it runs out.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t next() { return offset_ < size_ ? data_[offset_++] : std::uint8_t{0}; }
    bool exhausted() const { return offset_ >= size_; }
    /// A number from −1 to limit, so that the edges and one step beyond them come often.
    int coordinate(int limit) { return next() % (limit + 2) - 1; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bigdeal::DrawingArea;
    using bigdeal::FillColours;
    using bigdeal::FillOutcome;
    using bigdeal::Framebuffer;
    using bigdeal::Point;
    using bigdeal::fuzzing::require;

    Bytes bytes{data, size};
    const int width = bytes.next() % 40 + 1;
    const int height = bytes.next() % 40 + 1;
    const int colourCount = bytes.next() % 4 + 2;
    const std::uint8_t flags = bytes.next();
    DrawingArea area{{0, 0}, {width - 1, height - 1}};
    if ((flags & 1) != 0) {
        area = {{bytes.coordinate(width), bytes.coordinate(height)},
                {bytes.coordinate(width), bytes.coordinate(height)}};
    }
    const Point start{bytes.coordinate(width), bytes.coordinate(height)};
    FillColours colours;
    colours.paint = static_cast<std::uint8_t>(bytes.next() % colourCount);
    colours.border =
        (flags & 2) != 0 ? static_cast<std::uint8_t>(bytes.next() % colourCount) : colours.paint;
    const std::size_t shortQueue = bytes.next() % 8;

    // Each further byte is one pixel: its low bits a colour and its high bits how many pixels
    // after it repeat it, so that long runs and large regions come cheaply.
    Framebuffer original{width, height};
    std::vector<std::uint8_t>& pixels = original.pixels();
    for (std::size_t i = 0; i < pixels.size() && !bytes.exhausted();) {
        const std::uint8_t byte = bytes.next();
        const auto colour = static_cast<std::uint8_t>((byte & 7) % colourCount);
        for (int repeat = (byte >> 3) + 1; repeat > 0 && i < pixels.size(); --repeat) {
            pixels[i++] = colour;
        }
    }

    Framebuffer expected = original;
    bigdeal::support::referenceFill(expected, area, start, colours);

    Framebuffer spans = original;
    require(spanFill(spans, area, start, colours, bigdeal::spanQueueCapacity(area)) ==
            FillOutcome::Completed);
    require(spans.pixels() == expected.pixels());

    Framebuffer stopped = original;
    const FillOutcome outcome = spanFill(stopped, area, start, colours, shortQueue);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        require(stopped.pixels()[i] == original.pixels()[i] ||
                stopped.pixels()[i] == expected.pixels()[i]);
    }
    if (outcome == FillOutcome::Completed) {
        require(stopped.pixels() == expected.pixels());
    }
    return 0;
}
