// The generator, the time value, the draw and the number rules.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "console/Console.h"
#include "console/Numbers.h"
#include "console/Random.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

// Follows a clock time on its way to a random number: secondsSinceMidnight gives a float, the
// float is widened to a double to seed a RandomSource, and next and draw then step that 24-bit
// state. The seeding cases pin the state before and after one step, so a wrong draw can be traced
// to the seed or to the step. The remaining tests cover the number rules, namely integerPart,
// roundHalfEven, toInteger16 and countingLoop, which share no state with the generator.
TEST(TimeValue, WorkedExampleOfTheClock) {
    const float value = secondsSinceMidnight(12, 34, 56, 78);
    EXPECT_EQ(value, 45296.78125f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value), 0x4730F0C8u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(value)) >> 32, 0x40E61E19u);
}

TEST(TimeValue, LateInTheDayItRoundsToTheNearest128thOfASecond) {
    EXPECT_EQ(secondsSinceMidnight(23, 59, 59, 99), 86399.9921875f);
    EXPECT_EQ(secondsSinceMidnight(23, 59, 59, 98), 86399.9765625f);
}

struct SeedCase {
    int hours, minutes, seconds, hundredths;
    std::uint32_t seededState;
    std::uint32_t firstStep;
    int firstDrawOf6;
};

class Seeding : public ::testing::TestWithParam<SeedCase> {};

TEST_P(Seeding, GivesTheDocumentedStateAndFirstDraw) {
    const SeedCase& c = GetParam();
    RandomSource random;
    random.seed(
        static_cast<double>(secondsSinceMidnight(c.hours, c.minutes, c.seconds, c.hundredths)));
    EXPECT_EQ(random.state(), c.seededState);
    // The copy has its own state, so it shows that next() makes the same single step as draw().
    RandomSource copy = random;
    EXPECT_EQ(random.draw(6), c.firstDrawOf6);
    EXPECT_EQ(random.state(), c.firstStep);
    copy.next();
    EXPECT_EQ(copy.state(), c.firstStep);
}

// For 12:34:56.78 the double's upper half is 0x40E61E19, and 0x40E6 xor 0x1E19 = 0x5EFF gives the
// state's upper 16 bits. The first step 0x62A1C3 is 0.385 of 2^24, and 6 times that is 2.31, so
// the draw is 2.
INSTANTIATE_TEST_SUITE_P(Clock, Seeding,
                         ::testing::Values(SeedCase{12, 34, 56, 78, 0x5EFF00, 0x62A1C3, 2},
                                           SeedCase{12, 34, 56, 0, 0x5EE600, 0xBEECC3, 4},
                                           SeedCase{0, 0, 0, 0, 0x000000, 0xC39EC3, 4}));

TEST(Generator, WorkedExampleValues) {
    RandomSource random;
    random.seed(static_cast<double>(secondsSinceMidnight(12, 34, 56, 78)));
    RandomSource second = random;
    EXPECT_FLOAT_EQ(random.next(), 6463939.0f / 16777216.0f);
    EXPECT_EQ(second.draw(5001), 1926);
}

TEST(Generator, UnseededFirstStep) {
    RandomSource random;
    EXPECT_EQ(random.state(), 0x050000u);
    EXPECT_FLOAT_EQ(random.next(), 0.7055475f);
    EXPECT_EQ(random.state(), 0xB49EC3u);
}

TEST(Generator, SeedingKeepsTheLowByte) {
    RandomSource random;
    random.next();  // state 0xB49EC3: low byte C3
    // Seeding replaces only the upper 16 bits, so the same seed gives another sequence once
    // numbers have been drawn.
    random.seed(0.0);
    EXPECT_EQ(random.state(), 0x0000C3u);
}

TEST(Generator, DrawStaysBelowItsMultiplier) {
    RandomSource random;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(random.draw(1), 0);
        const int value = random.draw(30001);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 30001);
    }
}

TEST(Generator, DrawIsTheWholePartOfTheScaledValue) {
    RandomSource random;
    RandomSource shadow;
    for (int i = 0; i < 1000; ++i) {
        // The shadow starts in the same state and steps in time with the other generator. The
        // product is taken in double, which holds a 24-bit fraction times 15001 exactly.
        const float value = shadow.next();
        EXPECT_EQ(random.draw(15001),
                  static_cast<int>(integerPart(static_cast<double>(value) * 15001)));
    }
}

TEST(Numbers, IntegerPartRoundsDown) {
    const std::pair<double, double> cases[] = {
        {2.7, 2}, {-2.5, -3}, {5, 5}, {-0.5, -1}, {0.999, 0}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(integerPart(value), expected) << value;
    }
}

TEST(Numbers, RoundingGoesHalfToEven) {
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4},
                                               {2.4, 2}, {2.6, 3}, {-0.5, 0},  {0.5, 0}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(roundHalfEven(value), expected) << value;
    }
}

TEST(Numbers, ToInteger16RoundsHalfToEvenAndRaisesOverflowOutsideItsRange) {
    // Rounding comes before the range check: -32768.5 goes to the even -32768 and fits, while
    // 32767.5 below goes to 32768 and overflows.
    const std::pair<double, int> inRange[] = {
        {-32768.4, -32768}, {-32768.5, -32768}, {32766.5, 32766}, {32767.4, 32767}, {2.5, 2}};
    for (const auto& [value, expected] : inRange) {
        support::ScriptedHost host;
        Console console{host};
        EXPECT_EQ(console.toInteger16(value), expected) << value;
    }
    for (const double value : {32767.5, -32769.0, 1e300, std::nan("")}) {
        support::ScriptedHost host;
        Console console{host};
        try {
            console.toInteger16(value);
            ADD_FAILURE() << "no error for " << value;
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.exitStatus, 1);
            EXPECT_NE(end.report.find("run-time error 6"), std::string::npos) << end.report;
        }
    }
}

TEST(Numbers, CountingLoopRunsFromStartToLimitInclusive) {
    std::vector<float> seen;
    // Both ends count: (160 - 10) / 10 + 1 = 16 passes.
    countingLoop(10.0f, 160.0f, 10.0f, [&](float t) { seen.push_back(t); });
    ASSERT_EQ(seen.size(), 16u);
    EXPECT_EQ(seen.front(), 10.0f);
    EXPECT_EQ(seen.back(), 160.0f);
    seen.clear();
    // A start already past the limit gives no pass at all.
    countingLoop(6.0f, 5.0f, 1.0f, [&](float t) { seen.push_back(t); });
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace bigdeal
