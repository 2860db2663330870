/*
 * Converts a calendar day to its local-midnight time_t, letting mktime decide daylight saving.
 */
#include "LocalDate.h"

namespace tarvik::testsupport {

time_t Date(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

}  // namespace tarvik::testsupport
