// The time of day as the command line and replays write it.
#include <gtest/gtest.h>

#include "host/TimeOfDay.h"

namespace bigdeal {
namespace {

TEST(TimeOfDayOption, ParsesOnlyRealTimes) {
    const auto time = parseTimeOfDay("12:34:56.78");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->hours, 12);
    EXPECT_EQ(time->minutes, 34);
    EXPECT_EQ(time->seconds, 56);
    EXPECT_EQ(time->hundredths, 78);
    EXPECT_TRUE(parseTimeOfDay("00:00:00"));
    for (const char* bad : {"24:00:00.00", "12:60:00", "12:00:60", "1:00:00", "12:00:00.",
                            "12:00:00.1", "12:00:00.123", "", "noon"}) {
        EXPECT_FALSE(parseTimeOfDay(bad)) << bad;
    }
}

}  // namespace
}  // namespace bigdeal
