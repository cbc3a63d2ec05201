// The time as the "_TIME_" answer tells it.
#pragma once

#include <ctime>
#include <string>

namespace zorvan {

// The local time in the 24-character form "Wed Jun 09 14:03:07 2021" plus
// "\n": English day and month names, the day of the month with two digits.
std::string ctimeText(std::time_t time);

}  // namespace zorvan
