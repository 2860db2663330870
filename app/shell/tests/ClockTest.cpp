// The program's clock: a fixed moment for tests, the real time otherwise.
#include <gtest/gtest.h>

#include <ctime>

#include "RQClock.h"

TEST(ClockTest, FixedMomentUntilReleased) {
    // A moment built from a local calendar date: 15 April 2026.
    const std::time_t april = tarvik::Clock::LocalTime(2026, 4, 15);
    {
        // While fixed is alive, Now and LocalNow both report that moment.
        tarvik::ScopedFixedTime fixed(april);
        EXPECT_EQ(tarvik::Clock::Now(), april);
        const std::tm local = tarvik::Clock::LocalNow();
        EXPECT_EQ(local.tm_year + 1900, 2026);
        EXPECT_EQ(local.tm_mon + 1, 4);
        EXPECT_EQ(local.tm_mday, 15);
    }
    // Once the scope ends the real clock is back: Now must fall between two std::time readings.
    const std::time_t before = std::time(nullptr);
    const std::time_t now = tarvik::Clock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}
