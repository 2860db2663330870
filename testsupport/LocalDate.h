// Dates as the report record stores them.
#pragma once

#include <ctime>

namespace tarvik::testsupport {

// Local midnight of a calendar day.
time_t Date(int year, int month, int day);

}  // namespace tarvik::testsupport
