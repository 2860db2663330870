/*
 * Gives the current time from the system clock unless a test has fixed a moment, turns it into
 * local calendar time, and builds a local time_t from calendar fields.
 */
#include "RQClock.h"

#include <optional>

namespace tarvik {

namespace {

// Set only by tests, from the user-interface thread.
std::optional<std::time_t>& FixedTime() {
    // A function-local static, built on first use and shared by every Clock call.
    static std::optional<std::time_t> fixed;
    return fixed;
}

}  // namespace

std::time_t Clock::Now() {
    if (FixedTime()) return *FixedTime();
    return std::time(nullptr);
}

std::tm Clock::LocalNow() {
    std::time_t now = Now();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void Clock::SetFixedTime(std::time_t moment) {
    FixedTime() = moment;
}

void Clock::ResetFixedTime() {
    FixedTime().reset();
}

std::time_t Clock::LocalTime(int year, int month, int day, int hour) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so month 1 becomes tm_mon 0. tm_isdst -1
    // lets mktime decide daylight saving.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace tarvik
