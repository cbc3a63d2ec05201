#include "core/time_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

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
  EXPECT_EQ(ctimeText(0).size(), 25u);
}

}  // namespace
}  // namespace zorvan
