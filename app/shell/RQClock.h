// The program's clock: the one place that says what time it is now.
//
// Whatever depends on today's date reads it here: the reporting year and
// quarter the requisites dialog offers, the creation date of a new report.
// Tests set a fixed moment (ScopedFixedTime) so that those choices can be
// checked for any day of the year.
#pragma once

#include <ctime>

namespace tarvik {

class Clock {
public:
    // The current time, or the fixed moment a test has set.
    static std::time_t Now();
    // Now() as a local calendar time.
    static std::tm LocalNow();

    // Makes Now() return moment until ResetFixedTime(). For tests.
    static void SetFixedTime(std::time_t moment);
    static void ResetFixedTime();

    // Local time of the calendar day and hour given (month 1..12), as
    // mktime gives it with daylight saving decided by the system.
    static std::time_t LocalTime(int year, int month, int day, int hour = 12);
};

// Fixes the clock for the life of the object, then lets it run again.
class ScopedFixedTime {
public:
    explicit ScopedFixedTime(std::time_t moment) { Clock::SetFixedTime(moment); }
    ~ScopedFixedTime() { Clock::ResetFixedTime(); }
    ScopedFixedTime(const ScopedFixedTime&) = delete;
    ScopedFixedTime& operator=(const ScopedFixedTime&) = delete;
};

}  // namespace tarvik
