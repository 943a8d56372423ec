// Rectangle outlines, fills, points and colours as the show meets them on the console.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Numbers.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

// Whole pixel numbers in, so no rounding takes part; cases about rounding spell out
// PointCoordinate with float values instead.
PointCoordinate at(std::int16_t x, std::int16_t y) {
    return PointCoordinate{x, y};
}

/// Compares the whole screen with the picture the test expects, naming the first wrong pixel
/// instead of flooding the log.
::testing::AssertionResult looksLike(const Framebuffer& pixels,
                                     const std::function<std::uint8_t(int, int)>& expected) {
    // Mismatches are all counted but only the first is described. The scan goes row by row from
    // the top, so the first is the topmost wrong pixel, and the leftmost of its row.
    int wrong = 0;
    std::string first;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.at(x, y) != expected(x, y)) {
                if (wrong == 0) {
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                            std::to_string(pixels.at(x, y)) + ", expected " +
                            std::to_string(expected(x, y));
                }
                ++wrong;
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels differ; first " << first;
}

// Both ends belong to the range. If from is greater than to nothing is within, so callers order
// their corners with min and max first.
bool within(int value, int from, int to) {
    return value >= from && value <= to;
}

// The right and bottom edges are included: {0, 0, 100, 50} covers 101 × 51 pixels. The corners
// must be in order, or the rectangle contains nothing.
struct Rectangle {
    int left;
    int top;
    int right;
    int bottom;
    bool contains(int x, int y) const { return within(x, left, right) && within(y, top, bottom); }
};

/// A colour a pixel of the screen is not supposed to get by accident.
constexpr std::uint8_t kBackground = 0;

// GoogleTest builds this fixture anew for each TEST_F, so mode, pixels and last point never carry
// over from one test to the next.
class DrawingTest : public ::testing::Test {
  protected:
    // This refers to the live screen. A test that needs the picture from before a call has to copy
    // the colour vector first.
    const Framebuffer& pixels() const { return console.display().pixels; }

    // The host must stay declared before the console: members are constructed in this order, and
    // the console is built on the host.
    bigdeal::support::ScriptedHost host;
    Console console{host};
};

/// How the fill of a box names its border.
enum class Border { Given, Omitted };

// One outline and fill. The same colour goes to both calls, while expectedColour is what the
// pixels then hold, which differs when the mode cannot show the number: 20 in mode 9 gives 15, and
// 0x103 keeps only its low byte, 3.
struct SolidBoxCase {
    const char* name;
    int mode;
    PointCoordinate first;
    PointCoordinate second;
    int colour;
    PointCoordinate fillStart;
    std::uint8_t expectedColour;
    Border border = Border::Given;
};

// The outline and the border of the fill start from the same unreduced number and must end up as
// the same pixel colour. If only one of them were reduced, the fill would not recognise its wall
// and would run out over the screen, which the comparison of the whole picture shows.
TEST_F(DrawingTest, AnOutlineFilledInItsOwnColourIsASolidRectangleAndNothingElseChanges) {
    const std::vector<SolidBoxCase> cases = {
        {"qualification box", 9, at(50, 50), at(250, 200), 1, at(51, 51), 1},
        {"corners reversed", 9, at(250, 200), at(50, 50), 1, at(51, 51), 1},
        {"other diagonal", 9, at(50, 200), at(250, 50), 1, at(249, 199), 1},
        {"border omitted", 9, at(50, 50), at(250, 200), 4, at(51, 51), 4, Border::Omitted},
        {"colour 20 in mode 9", 9, at(50, 50), at(250, 200), 20, at(51, 51), 15},
        {"low 8 bits", 9, at(10, 10), at(20, 20), 0x103, at(15, 15), 3},
        {"colour 2 in mode 2", 2, at(10, 10), at(100, 100), 2, at(11, 11), 1},
        {"text colour in mode 1", 1, at(10, 10), at(100, 100), -1, at(11, 11), 3},
        {"start far from the corner", 8, at(220, 20), at(410, 49), 9, at(230, 31), 9},
        {"single precision", 8, PointCoordinate{29.5f, 49.5f}, PointCoordinate{200.5f, 170.5f}, 4,
         PointCoordinate{31.0f, 51.0f}, 4},
    };
    for (const SolidBoxCase& box : cases) {
        SCOPED_TRACE(box.name);
        // The cases use different modes, so each gets its own host and console and starts from the
        // startup state.
        bigdeal::support::ScriptedHost freshHost;
        Console fresh{freshHost};
        fresh.clearScreen();
        fresh.selectMode(box.mode);
        fresh.drawBox(box.first, box.second, box.colour);
        // Without a border argument the paint colour has to serve as the border, so both branches
        // must give the same solid rectangle.
        if (box.border == Border::Omitted) {
            fresh.floodFill(box.fillStart, box.colour);
        } else {
            fresh.floodFill(box.fillStart, box.colour, box.colour);
        }
        // The expected rectangle uses the rounded corners. For the single precision case (29.5,
        // 49.5) becomes (30, 50) and (200.5, 170.5) becomes (200, 170), since halves go to the
        // even pixel.
        const auto [x1, y1] = box.first.pixel;
        const auto [x2, y2] = box.second.pixel;
        // The corners may come in either order along each axis, so each axis is sorted on its own;
        // this also covers the other diagonal.
        const Rectangle expected{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                 std::max(y1, y2)};
        EXPECT_TRUE(looksLike(fresh.display().pixels, [&](int x, int y) {
            return expected.contains(x, y) ? box.expectedColour : kBackground;
        }));
    }
}

// Two opposite corners in any order. They may lie off the screen, and they may coincide in one or
// both coordinates.
struct OutlineCase {
    const char* name;
    PointCoordinate first;
    PointCoordinate second;
};

TEST_F(DrawingTest, AnOutlineIsExactlyTheEdgesOfItsRectangleCutToTheScreen) {
    // A side from kLowest to kHighest is 65535 pixels long, more than a 16-bit difference can
    // hold, and nearly all of it lies off the screen.
    constexpr std::int16_t kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr std::int16_t kHighest = std::numeric_limits<std::int16_t>::max();
    const std::vector<OutlineCase> cases = {
        {"inside", at(50, 50), at(250, 200)},
        {"reversed", at(250, 200), at(50, 50)},
        {"one pixel", at(7, 9), at(7, 9)},
        {"one row", at(300, 3), at(20, 3)},
        {"one column", at(5, 340), at(5, 20)},
        {"screen corners", at(0, 0), at(639, 349)},
        {"top left corner outside", at(-10, -10), at(100, 50)},
        {"bottom right corner outside", at(600, 300), at(700, 400)},
        {"only the edges across the screen show", at(kLowest, 10), at(kHighest, 20)},
        {"around the whole screen", at(kLowest, kLowest), at(kHighest, kHighest)},
        {"beside the screen", at(640, 0), at(kHighest, 349)},
        {"above the screen", at(kLowest, kLowest), at(kHighest, -1)},
    };
    console.selectMode(9);
    for (const OutlineCase& box : cases) {
        SCOPED_TRACE(box.name);
        // The mode is chosen once for all cases, so the outline of the case before has to be wiped
        // here.
        console.clearScreen();
        console.drawBox(box.first, box.second, 6);
        const Point first = box.first.pixel;
        const Point second = box.second.pixel;
        // The expectation needs no clipping of its own, because only pixels on the screen are
        // asked about. For corners (-10, -10) and (100, 50) no visible pixel has x or y equal to
        // -10, so just column 100 down to row 50 and row 50 up to column 100 remain.
        EXPECT_TRUE(looksLike(pixels(), [first, second](int x, int y) {
            const auto [x1, y1] = first;
            const auto [x2, y2] = second;
            const bool onVertical =
                (x == x1 || x == x2) && within(y, std::min(y1, y2), std::max(y1, y2));
            const bool onHorizontal =
                (y == y1 || y == y2) && within(x, std::min(x1, x2), std::max(x1, x2));
            return onVertical || onHorizontal ? std::uint8_t{6} : kBackground;
        }));
        // The last point is the second corner as given, not cut to the screen: (700, 400) stays
        // (700, 400).
        EXPECT_EQ(console.display().lastPoint, box.second.pixel);
    }
}

// Only the right and bottom edges of this box are visible. On the left and at the top nothing but
// the screen's own edge can hold the fill.
TEST_F(DrawingTest, AFillInsideABoxPartlyOffTheScreenStopsAtTheScreenEdge) {
    console.selectMode(9);
    console.drawBox(at(-10, -10), at(100, 50), 4);
    console.floodFill(at(5, 5), 4, 4);
    EXPECT_TRUE(looksLike(pixels(), [](int x, int y) {
        return Rectangle{0, 0, 100, 50}.contains(x, y) ? std::uint8_t{4} : kBackground;
    }));
}

TEST_F(DrawingTest, DrawingOverALabelledBoxInItsOwnColourChangesNothing) {
    console.selectMode(9);
    console.drawBox(at(50, 50), at(250, 200), 1);
    console.floodFill(at(51, 51), 1, 1);
    // Row 8 and column 10 count from 1, so with cells of 8 × 14 the label's first pixel is (9 * 8,
    // 7 * 14) = (72, 98), well inside the box.
    console.setCursor(8, 10);
    console.printText("Box", PrintEnd::SameLine);
    // This is a copy, so the drawing below cannot change it.
    const std::vector<std::uint8_t> labelled = pixels().pixels();
    // The pixel was colour 1 after the fill. Finding 0 proves that the label really left something
    // the second fill could have painted over.
    ASSERT_EQ(pixels().at(72, 98), 0) << "the label's cells are black";

    console.drawBox(at(50, 50), at(250, 200), 1);
    // The start pixel already has the border colour, so the fill ends at once and never reaches
    // the label.
    console.floodFill(at(51, 51), 1, 1);

    EXPECT_EQ(pixels().pixels(), labelled);
}

// The counterpart of the test before: with border 3, neither the old colour 2 nor the label's
// pixels stop the fill, so everything inside the new outline is painted over.
TEST_F(DrawingTest, ABoxInANewColourOverALabelledBoxCoversTheLabel) {
    console.selectMode(9);
    console.drawBox(at(50, 50), at(250, 200), 2);
    console.floodFill(at(51, 51), 2, 2);
    console.setCursor(8, 10);
    console.printText("Box", PrintEnd::SameLine);

    console.drawBox(at(50, 50), at(250, 200), 3);
    console.floodFill(at(51, 51), 3, 3);

    EXPECT_TRUE(looksLike(pixels(), [](int x, int y) {
        return Rectangle{50, 50, 250, 200}.contains(x, y) ? std::uint8_t{3} : kBackground;
    }));
}

TEST_F(DrawingTest, EachSlatOfADoorIsASolidStripeFourPixelsWide) {
    console.clearScreen();
    console.selectMode(8);
    console.drawBox(at(30, 50), at(200, 170), 4);
    console.floodFill(at(31, 51), 4, 4);
    // The loop includes its end value, giving 16 slats. For t = 10 a slat covers columns 37 to 40,
    // for t = 160 columns 187 to 190; columns between slats keep the door's colour 4.
    countingLoop(10.0f, 160.0f, 10.0f, [&](float t) {
        console.drawBox(PointCoordinate{27.0f + t, 50.0f}, PointCoordinate{30.0f + t, 170.0f}, 12);
        // Column 28 + t is the first one inside the slat's outline, so the fill has two columns to
        // paint.
        console.floodFill(PointCoordinate{28.0f + t, 51.0f}, 12, 12);
    });
    EXPECT_TRUE(looksLike(pixels(), [](int x, int y) {
        if (!Rectangle{30, 50, 200, 170}.contains(x, y)) {
            return kBackground;
        }
        const int fromSlatStart = x - 37;
        // The test for a negative distance is needed because -1 % 10 is -1 in C++, which would
        // pass as less than 4. The last condition keeps column 197, at distance 160, from starting
        // a 17th slat.
        const bool onSlat = fromSlatStart >= 0 && fromSlatStart % 10 < 4 && fromSlatStart / 10 < 16;
        return onSlat ? std::uint8_t{12} : std::uint8_t{4};
    }));
}

// A cleared screen holds no pixel of colour 15, so a fill that takes its paint as the border meets
// no wall before the screen's edges.
TEST_F(DrawingTest, AFillWithTheBorderOmittedTurnsAClearedScreenWhite) {
    console.clearScreen();
    console.selectMode(8);
    console.floodFill(at(1, 1), 15);
    EXPECT_TRUE(looksLike(pixels(), [](int, int) { return std::uint8_t{15}; }));
    EXPECT_EQ(console.display().lastPoint, (Point{1, 1}));
}

struct IdleFillCase {
    const char* name;
    PointCoordinate start;
    int paint;
    int border;
};

// A fill does nothing in three situations: it starts on the border colour, off the screen, or in a
// run that already has the paint colour. The last point moves to the start all the same, even to
// one off the screen.
TEST_F(DrawingTest, AFillFromTheBorderColourOrOffTheScreenChangesNoPixel) {
    constexpr std::int16_t kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr std::int16_t kHighest = std::numeric_limits<std::int16_t>::max();
    const std::vector<IdleFillCase> cases = {
        {"on the outline", at(50, 120), 1, 1},
        {"on the outline, other paint", at(250, 50), 7, 1},
        {"left of the screen", at(-1, 100), 5, 5},
        {"right of the screen", at(640, 100), 5, 5},
        {"below the screen", at(100, 350), 5, 5},
        {"far away", at(kLowest, kHighest), 5, 5},
        {"inside a run of the paint colour, other border", at(51, 51), 1, 0},
    };
    console.selectMode(9);
    console.drawBox(at(50, 50), at(250, 200), 1);
    console.floodFill(at(51, 51), 1, 1);
    // Taken once before the loop, so a change made by one case would also fail the cases after it.
    const std::vector<std::uint8_t> before = pixels().pixels();
    for (const IdleFillCase& fill : cases) {
        SCOPED_TRACE(fill.name);
        console.floodFill(fill.start, fill.paint, fill.border);
        EXPECT_EQ(pixels().pixels(), before);
        EXPECT_EQ(console.display().lastPoint, fill.start.pixel);
    }
}

// The colour drawn into the gap, and what the band between the walls holds after the fill.
struct GapCase {
    const char* name;
    int gapColour;
    std::uint8_t middleAfterFill;
};

TEST_F(DrawingTest, AFillWithAnotherBorderDoesNotPassARunOfThePaintColour) {
    // Two walls of the border colour cut the screen into three bands; a gap in the upper wall
    // lets the fill into the middle band unless the gap already has the paint colour.
    const std::vector<GapCase> cases = {
        {"gap of the paint colour", 2, kBackground},
        {"open gap", 0, 2},
    };
    console.selectMode(9);
    for (const GapCase& gap : cases) {
        SCOPED_TRACE(gap.name);
        console.clearScreen();
        // A box whose corners share a row is a single line, so this wall is one pixel thick.
        console.drawBox(at(0, 100), at(639, 100), 4);
        console.drawBox(at(0, 200), at(639, 200), 4);
        // Overwrites columns 300 to 310 of the upper wall; neither gap colour is the border colour
        // 4.
        console.drawBox(at(300, 100), at(310, 100), gap.gapColour);
        console.floodFill(at(10, 10), 2, 4);
        EXPECT_TRUE(looksLike(pixels(), [&](int x, int y) {
            if (y < 100) {
                return std::uint8_t{2};
            }
            if (y == 100) {
                // The gap ends in colour 2 in both cases, either because it had that colour
                // already or because the fill passed through it.
                return within(x, 300, 310) ? std::uint8_t{2} : std::uint8_t{4};
            }
            if (y < 200) {
                return gap.middleAfterFill;
            }
            // The lower wall has no gap, so the band below it stays untouched even when the middle
            // one is filled.
            return y == 200 ? std::uint8_t{4} : kBackground;
        }));
    }
}

struct CombCase {
    const char* name;
    int paint;
};

TEST_F(DrawingTest, AFillOfTheDensestPictureOfTheScreenCompletes) {
    // A comb: one open row over 320 teeth one pixel wide, the most spans a region of the
    // screen can hold.
    const std::vector<CombCase> cases = {{"paint differs from the border", 3},
                                         {"paint is the border", 1}};
    console.selectMode(9);
    for (const CombCase& comb : cases) {
        SCOPED_TRACE(comb.name);
        console.clearScreen();
        // Teeth stand on the odd columns 1 to 639 and start at row 1, leaving row 0 open. The fill
        // must go down 320 separate columns of 349 pixels each, where no two pixels side by side
        // can share a span.
        for (std::int16_t x = 1; x < 640; x += 2) {
            console.drawBox(at(x, 1), at(x, 349), 1);
        }
        console.floodFill(at(0, 0), comb.paint, 1);
        const auto paint = static_cast<std::uint8_t>(comb.paint);
        // When paint and border are both 1 the teeth cannot be told from the fill, and the whole
        // screen is expected in colour 1.
        EXPECT_TRUE(looksLike(
            pixels(), [&](int x, int y) { return y > 0 && x % 2 == 1 ? std::uint8_t{1} : paint; }));
    }
}

struct RoundingCase {
    float value;
    int pixel;
};

// Values beyond 16 bits, infinity included, stop at the nearest limit, and not-a-number gives
// -32768. Halves go to the even neighbour: 37.5 and 38.5 both become 38.
TEST(PointCoordinateTest, SinglePrecisionRoundsToTheNearestPixelAHalfToTheEvenOne) {
    const std::vector<RoundingCase> cases = {
        {37.5f, 38},
        {38.5f, 38},
        {38.0f, 38},
        {37.49f, 37},
        {37.51f, 38},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {639.0f, 639},
        {0.0f, 0},
        {1e9f, 32767},
        {-1e9f, -32768},
        {32767.4f, 32767},
        {-32768.0f, -32768},
        {std::numeric_limits<float>::infinity(), 32767},
        {std::numeric_limits<float>::quiet_NaN(), -32768},
    };
    for (const RoundingCase& rounding : cases) {
        SCOPED_TRACE(rounding.value);
        // Each value is tried as x and as y. The partners are halves too: 0.5 goes down to 0 and
        // 1.5 up to 2.
        EXPECT_EQ(PointCoordinate(rounding.value, 0.5f).pixel, (Point{rounding.pixel, 0}));
        EXPECT_EQ(PointCoordinate(1.5f, rounding.value).pixel, (Point{2, rounding.pixel}));
    }
}

struct StartupModeCase {
    const char* name;
    std::function<void(Console&)> draw;
};

// No mode is selected before the call, so the console is still in its startup mode, where drawing
// is refused by throwing ProgramEnd.
TEST(DrawingInStartupModeTest, IsAnIllegalFunctionCallThatEndsTheProgramWithStatus1) {
    const std::vector<StartupModeCase> cases = {
        {"drawBox", [](Console& console) { console.drawBox(at(1, 1), at(10, 10), 1); }},
        {"floodFill", [](Console& console) { console.floodFill(at(1, 1), 1); }},
    };
    for (const StartupModeCase& call : cases) {
        SCOPED_TRACE(call.name);
        bigdeal::support::ScriptedHost host;
        Console console{host};
        std::optional<ProgramEnd> end;
        try {
            call.draw(console);
        } catch (const ProgramEnd& programEnd) {
            // The exception is copied out so that it can be examined after the handler. Without a
            // throw the optional stays empty, and the assertion below stops the test before it is
            // dereferenced.
            end = programEnd;
        }
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->exitStatus, 1);
        EXPECT_NE(end->report.find("run-time error 5"), std::string::npos) << end->report;
        EXPECT_NE(end->report.find(call.name), std::string::npos) << end->report;
    }
}

}  // namespace
}  // namespace bigdeal
