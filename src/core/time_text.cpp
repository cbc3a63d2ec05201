/*
 * Writes a calendar time as one line of text in local time, in a Russian and an English form. Both
 * break the time down with the same helper and take day and month names from their own tables, so
 * the process locale has no say in them. Both lines end in a line break.
 */
#include "core/time_text.h"

#include <cstdio>
#include <string_view>

#include "text/cp1251.h"

namespace zorvan {

using namespace zorvan::literals;

namespace {

std::tm localTime(std::time_t time) {
  std::tm local{};
#ifdef _WIN32
  // The two systems' functions take their arguments in opposite order. Each fills the caller's
  // structure instead of a shared static one.
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  return local;
}

}  // namespace

// Tuesday 5 March 2024, 9:07 gives "вторник, 5 марта 2024 г., 09:07" and a line break: the day has
// no leading zero, hour and minute do.
std::string russianTimeText(std::time_t time) {
  static constexpr std::string_view kDays[] = {"воскресенье"_cp, "понедельник"_cp, "вторник"_cp,
                                               "среда"_cp,       "четверг"_cp,     "пятница"_cp,
                                               "суббота"_cp};
  static constexpr std::string_view kMonths[] = {
      "января"_cp, "февраля"_cp, "марта"_cp,    "апреля"_cp,  "мая"_cp,    "июня"_cp,
      "июля"_cp,   "августа"_cp, "сентября"_cp, "октября"_cp, "ноября"_cp, "декабря"_cp};
  const std::tm local = localTime(time);
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%d", local.tm_mday);
  // tm_wday counts from Sunday as 0 and tm_mon from January as 0, which fixes the order of the
  // tables.
  std::string text(kDays[local.tm_wday % 7]);
  text += ", ";
  text += numbers;
  text += ' ';
  text += kMonths[local.tm_mon % 12];
  std::snprintf(numbers, sizeof numbers, " %d ", local.tm_year + 1900);
  text += numbers;
  text += "г.,"_cp;
  std::snprintf(numbers, sizeof numbers, " %02d:%02d\n", local.tm_hour, local.tm_min);
  text += numbers;
  return text;
}

// The same morning at 3 seconds past gives "Tue Mar 05 09:07:03 2024"; the day is padded with a
// zero, where the C library's ctime uses a blank.
std::string ctimeText(std::time_t time) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm local = localTime(time);
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %d\n", kDays[local.tm_wday % 7],
                kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, local.tm_year + 1900);
  return text;
}

}  // namespace zorvan
