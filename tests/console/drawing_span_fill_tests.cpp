// The span fill on bare pixels: against a fill found pixel by pixel on random pictures, and
// with a queue too small for the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/SpanFill.h"
#include "support/ReferenceFill.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

using Random = std::mt19937;

// Both ends are included, and `from` must not exceed `to`. Each call moves the shared generator
// on, so adding, removing or reordering a draw changes everything that is drawn after it from the
// same seed.
int uniform(Random& random, int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
}

// The corners of an area belong to it, hence the minus one: a picture of 20 by 12 pixels gives
// (0,0)-(19,11).
DrawingArea wholeOf(const Framebuffer& pixels) {
    return {{0, 0}, {pixels.width() - 1, pixels.height() - 1}};
}

/// A small picture of a few colours: noise, then outlines and lines over it, so that there are
/// closed regions, hollows, diagonal gaps and runs already of the paint colour.
Framebuffer randomPicture(Random& random, int colourCount, int largest) {
    // Values in braces are evaluated from left to right, so the width is always drawn before the
    // height and a seed gives the same sizes again.
    Framebuffer pixels{uniform(random, 1, largest), uniform(random, 1, largest)};
    // A percentage for the whole picture: at 0 each pixel starts as colour 0, at 100 each gets a
    // random colour, because the draw of 0 to 99 is then always below it.
    const int noise = uniform(random, 0, 100);
    for (std::uint8_t& pixel : pixels.pixels()) {
        pixel = uniform(random, 0, 99) < noise
                    ? static_cast<std::uint8_t>(uniform(random, 0, colourCount - 1))
                    : std::uint8_t{0};
    }
    const int outlines = uniform(random, 0, 6);
    for (int n = 0; n < outlines; ++n) {
        // The corners may lie up to two pixels outside the picture, so some outlines are cut open
        // at its edge and others miss it altogether.
        const int x1 = uniform(random, -2, pixels.width() + 1);
        const int x2 = uniform(random, -2, pixels.width() + 1);
        const int y1 = uniform(random, -2, pixels.height() + 1);
        const int y2 = uniform(random, -2, pixels.height() + 1);
        const auto colour = static_cast<std::uint8_t>(uniform(random, 0, colourCount - 1));
        // The whole rectangle is walked and only its edges are painted. Equal x values give a
        // vertical line, equal y values a horizontal one, and two equal corners a single pixel.
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                const bool onOutline = x == x1 || x == x2 || y == y1 || y == y2;
                if (onOutline && pixels.contains(x, y)) {
                    pixels.at(x, y) = colour;
                }
            }
        }
    }
    return pixels;
}

// Prints what is needed to replay one failing fill by hand: the sizes, the area, the start, both
// colours and then the picture, one line for each row.
std::string describe(const Framebuffer& pixels, const DrawingArea& area, Point start,
                     FillColours colours) {
    std::string text =
        std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) + " area (" +
        std::to_string(area.topLeft.x) + "," + std::to_string(area.topLeft.y) + ")-(" +
        std::to_string(area.bottomRight.x) + "," + std::to_string(area.bottomRight.y) +
        ") start (" + std::to_string(start.x) + "," + std::to_string(start.y) + ") paint " +
        std::to_string(colours.paint) + " border " + std::to_string(colours.border) + "\n";
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // One digit stands for one pixel, which holds for colours 0 to 9; the cases here use
            // at most four colours.
            text += static_cast<char>('0' + pixels.at(x, y));
        }
        text += '\n';
    }
    return text;
}

struct PropertyCase {
    const char* name;
    // Each case has a generator of its own, so a new case or another order of cases leaves the
    // pictures of the others as they are.
    unsigned seed;
    int colourCount;
    bool paintIsBorder;
    bool wholePicture;
    // Cases that leave this out get 24; the last two set 64.
    int largest = 24;  ///< the largest width and height of a picture
};

TEST(SpanFillTest, PaintsExactlyWhatAPixelByPixelFillPaints) {
    const std::vector<PropertyCase> cases = {
        {"paint is border, two colours", 1, 2, true, true},
        {"paint is border, four colours", 2, 4, true, true},
        {"paint differs from border", 3, 4, false, true},
        {"paint differs from border, two colours", 4, 2, false, true},
        {"smaller drawing area", 5, 3, false, false},
        // Larger pictures have long runs that go on straight from row to row.
        {"paint is border, larger pictures", 6, 2, true, true, 64},
        {"paint is border, larger pictures, smaller drawing area", 7, 3, true, false, 64},
    };
    for (const PropertyCase& property : cases) {
        SCOPED_TRACE(property.name);
        Random random{property.seed};
        int failures = 0;
        // A case gives up after three pictures with wrong pixels, which keeps the log readable
        // when the fill is broken. A wrong outcome alone does not count towards the three.
        for (int picture = 0; picture < 3000 && failures < 3; ++picture) {
            const Framebuffer original =
                randomPicture(random, property.colourCount, property.largest);
            DrawingArea area = wholeOf(original);
            // The corners of a smaller area are drawn independently, each up to one pixel outside
            // the picture. They can also be reversed, such as 10 for the left and 4 for the right,
            // and both fills have to agree on what that means.
            if (!property.wholePicture) {
                area = {
                    {uniform(random, -1, original.width()), uniform(random, -1, original.height())},
                    {uniform(random, -1, original.width()),
                     uniform(random, -1, original.height())}};
            }
            // The start may be one pixel outside the picture, and outside the drawing area as
            // well.
            const Point start{uniform(random, -1, original.width()),
                              uniform(random, -1, original.height())};
            FillColours colours;
            colours.paint = static_cast<std::uint8_t>(uniform(random, 0, property.colourCount - 1));
            colours.border = colours.paint;
            // Draws again until the border differs from the paint. This ends only because such
            // cases have at least two colours; with one colour it would loop for ever.
            while (!property.paintIsBorder && colours.border == colours.paint) {
                colours.border =
                    static_cast<std::uint8_t>(uniform(random, 0, property.colourCount - 1));
            }

            Framebuffer spans = original;
            Framebuffer expected = original;
            // The capacity is computed from the area alone, without looking at the picture.
            // Expecting `Completed` below therefore also tests that this number is large enough
            // for each random picture.
            const FillOutcome outcome =
                spanFill(spans, area, start, colours, spanQueueCapacity(area));
            bigdeal::support::referenceFill(expected, area, start, colours);

            EXPECT_EQ(outcome, FillOutcome::Completed);
            if (spans.pixels() != expected.pixels()) {
                ++failures;
                ADD_FAILURE() << "before:\n"
                              << describe(original, area, start, colours) << "span fill:\n"
                              << describe(spans, area, start, colours) << "expected:\n"
                              << describe(expected, area, start, colours);
            }
        }
    }
}

// Runs the same comparison through `drawBox` and `floodFill`, so the console's handling of
// coordinates, colours and queue is tested together with the fill.
TEST(SpanFillTest, OnTheConsoleScreenPaintsWhatAPixelByPixelFillPaints) {
    Random random{7};
    bigdeal::support::ScriptedHost host;
    Console console{host};
    console.selectMode(9);
    for (int picture = 0; picture < 12; ++picture) {
        SCOPED_TRACE(picture);
        console.clearScreen();
        const int boxes = uniform(random, 1, 30);
        for (int n = 0; n < boxes; ++n) {
            // Reaches 20 pixels past both ends, so for 639 the range is -20 to 659 and boxes can
            // cross the screen edge.
            const auto coordinate = [&](int to) {
                return static_cast<std::int16_t>(uniform(random, -20, to + 20));
            };
            console.drawBox(PointCoordinate{coordinate(639), coordinate(349)},
                            PointCoordinate{coordinate(639), coordinate(349)},
                            uniform(random, 0, 3));
        }
        // This must be a copy taken after the boxes and before the fill: the reference fill has to
        // begin from the same picture as the console.
        Framebuffer expected = console.display().pixels;
        const Point start{uniform(random, 0, 639), uniform(random, 0, 349)};
        const auto paint = static_cast<std::uint8_t>(uniform(random, 0, 3));
        const auto border = static_cast<std::uint8_t>(uniform(random, 0, 3));
        console.floodFill(
            PointCoordinate{static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y)},
            paint, border);
        bigdeal::support::referenceFill(expected, wholeOf(expected), start,
                                        FillColours{paint, border});
        EXPECT_TRUE(console.display().pixels.pixels() == expected.pixels());
    }
}

/// A rectangle of colour 0 inside an outline of colour 1, on a picture of colour 0.
Framebuffer framedRectangle() {
    // The outline runs through columns 2 and 17 and rows 1 and 10, which leaves an inside of
    // columns 3 to 16 and rows 2 to 9.
    Framebuffer pixels{20, 12};
    for (int x = 2; x <= 17; ++x) {
        pixels.at(x, 1) = 1;
        pixels.at(x, 10) = 1;
    }
    for (int y = 1; y <= 10; ++y) {
        pixels.at(2, y) = 1;
        pixels.at(17, y) = 1;
    }
    return pixels;
}

// Tries all 14 × 8 = 112 starts inside the frame with the smallest queue the test allows, one or
// two spans, so a change that makes more spans wait shows up as `QueueFull`.
TEST(SpanFillTest, ARectangleNeedsFewWaitingSpansFromAnyStart) {
    struct QueueCase {
        FillColours colours;
        std::size_t capacity;
    };
    // With the paint colour as border the rows below and above the start are followed
    // straight on, and only the way up waits.
    for (const QueueCase& fill : {QueueCase{{1, 1}, 1}, QueueCase{{2, 1}, 2}}) {
        SCOPED_TRACE(::testing::Message() << "paint " << int{fill.colours.paint});
        for (int y = 2; y <= 9; ++y) {
            for (int x = 3; x <= 16; ++x) {
                // Each start needs a new picture, because the previous fill has painted the
                // inside.
                Framebuffer pixels = framedRectangle();
                Framebuffer expected = pixels;
                EXPECT_EQ(
                    spanFill(pixels, wholeOf(pixels), Point{x, y}, fill.colours, fill.capacity),
                    FillOutcome::Completed);
                bigdeal::support::referenceFill(expected, wholeOf(expected), Point{x, y},
                                                fill.colours);
                EXPECT_EQ(pixels.pixels(), expected.pixels());
            }
        }
    }
}

TEST(SpanFillTest, AFullQueueStopsTheFillAndKeepsWhatWasPainted) {
    // A comb of 9 teeth under an open row: the teeth wait side by side.
    Framebuffer original{19, 8};
    // Border columns at x = 1, 3, ... 17 leave ten open columns at x = 0, 2, ... 18. They are
    // joined only through row 0, so each is a separate span below it.
    for (int x = 1; x < 19; x += 2) {
        for (int y = 1; y < 8; ++y) {
            original.at(x, y) = 1;
        }
    }
    const FillColours colours{2, 1};
    Framebuffer complete = original;
    bigdeal::support::referenceFill(complete, wholeOf(complete), Point{0, 0}, colours);

    // Each of these capacities is too small for the ten open columns, so the fill must report
    // `QueueFull` each time.
    for (std::size_t capacity : {0u, 1u, 3u, 5u}) {
        SCOPED_TRACE(capacity);
        Framebuffer pixels = original;
        EXPECT_EQ(spanFill(pixels, wholeOf(pixels), Point{0, 0}, colours, capacity),
                  FillOutcome::QueueFull);
        int painted = 0;
        int unpainted = 0;
        for (std::size_t i = 0; i < pixels.pixels().size(); ++i) {
            if (pixels.pixels()[i] == original.pixels()[i]) {
                // An unchanged pixel counts as unpainted only if the complete fill would have
                // changed it; the border pixels of the comb are the same in both and add nothing.
                unpainted += complete.pixels()[i] != original.pixels()[i] ? 1 : 0;
                continue;
            }
            ++painted;
            // A fill that stops early may leave pixels out, but it must not paint one that the
            // complete fill leaves alone.
            EXPECT_EQ(pixels.pixels()[i], complete.pixels()[i]) << "pixel " << i;
        }
        EXPECT_GT(unpainted, 0);
        if (capacity > 0) {
            // Row 0 is 19 pixels wide and is the span of the start. With a capacity of 0 no least
            // number of painted pixels is demanded.
            EXPECT_GE(painted, 19) << "the start span stays painted";
        }
    }
}

}  // namespace
}  // namespace bigdeal
