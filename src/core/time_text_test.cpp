/*
 * Compares both time texts with fixed results for known epoch seconds. Each test first sets TZ to
 * UTC and has the C library reload it, because the texts give local time and would otherwise
 * change with the machine. The Russian cases are written in UTF-8 and converted to Windows-1251
 * before comparing.
 */
#include "core/time_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "text/cp1251.h"

namespace zorvan {
namespace {

TEST(CtimeText, TwoDigitDayAndOwnLineFeed) {
#ifdef _WIN32
  _putenv_s("TZ", "UTC");
  _tzset();
#else
  setenv("TZ", "UTC", 1);
  tzset();
#endif
  EXPECT_EQ(ctimeText(0), "Thu Jan 01 00:00:00 1970\n");
  EXPECT_EQ(ctimeText(1623247387), "Wed Jun 09 14:03:07 2021\n");
  EXPECT_EQ(ctimeText(1703980799), "Sat Dec 30 23:59:59 2023\n");
  // The 24 characters of the form plus the line feed.
  EXPECT_EQ(ctimeText(0).size(), 25u);
}

TEST(RussianTimeText, DayMonthInTheGenitiveAndMinutes) {
#ifdef _WIN32
  _putenv_s("TZ", "UTC");
  _tzset();
#else
  setenv("TZ", "UTC", 1);
  tzset();
#endif
  struct Case {
    std::time_t time;
    const char* text;
  } cases[] = {
      {0, "четверг, 1 января 1970 г., 00:00\n"},
      {1623247387, "среда, 9 июня 2021 г., 14:03\n"},
      {1703980799, "суббота, 30 декабря 2023 г., 23:59\n"},
      {1797539160, "четверг, 17 декабря 2026 г., 20:26\n"},
      {1709164800, "четверг, 29 февраля 2024 г., 00:00\n"},
      {1715558400, "понедельник, 13 мая 2024 г., 00:00\n"},
      {1715472000, "воскресенье, 12 мая 2024 г., 00:00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(russianTimeText(c.time), utf8ToCp1251(c.text));
  }
}

}  // namespace
}  // namespace zorvan
