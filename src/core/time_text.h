// The time as the "_TIME_" answer tells it.
#pragma once

#include <ctime>
#include <string>

namespace zorvan {

// The local time in the 24-character form "Wed Jun 09 14:03:07 2021" plus
// "\n": English day and month names, the day of the month with two digits.
std::string ctimeText(std::time_t time);

// The local time in Russian, Windows-1251, in the form
// "четверг, 17 декабря 2026 г., 20:26" plus "\n": the day of the week, the
// day of the month without a leading zero, the month in the genitive, the
// year, and hours and minutes with two digits each.
std::string russianTimeText(std::time_t time);

}  // namespace zorvan
