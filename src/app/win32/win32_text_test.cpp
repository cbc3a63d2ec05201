#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "app/win32/path_search.h"
#include "app/win32/wide_text.h"
#include "text/cp1251.h"

namespace zorvan::win32 {
namespace {

using namespace zorvan::literals;

TEST(WideText, Cp1251AndUtf16) {
  struct Case {
    std::u16string utf16;
    std::string cp1251;
  } cases[] = {
      {u"", ""},
      {u"Hello", "Hello"},
      {u"Привет, Ёж!", "Привет, Ёж!"_cp.data()},
      {u"№ «» — €", "№ «» — €"_cp.data()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cp1251));
    EXPECT_EQ(cp1251ToUtf16(c.cp1251), c.utf16);
    EXPECT_EQ(utf16ToCp1251(c.utf16), c.cp1251);
  }
}

TEST(WideText, WhatTheCodePageCannotHoldBecomesOneQuestionMark) {
  struct Case {
    std::u16string utf16;
    std::string cp1251;
  } cases[] = {
      {u"日本", "??"},
      {u"a\U0001F600b", "a?b"},                  // a pair of surrogates is one character
      {std::u16string(1, 0xD800) + u"x", "?x"},  // a lone high surrogate
      {u"x" + std::u16string(1, 0xDC00), "x?"},  // a lone low surrogate
      {u"Ωmega", "?mega"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp1251);
    EXPECT_EQ(utf16ToCp1251(c.utf16), c.cp1251);
  }
}

TEST(WideText, TextToSaveIsRefusedWhenTheCodePageCannotHoldIt) {
  struct Case {
    std::u16string utf16;
    std::optional<std::string> cp1251;
  } cases[] = {
      {u"", ""},
      {u"Что? Ёж — «да»", "Что? Ёж — «да»"_cp.data()},
      {u"Ωmega", std::nullopt},
      {u"a\U0001F600", std::nullopt},
      {std::u16string(1, 0xDC00), std::nullopt},
      {u"日", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.utf16));
    EXPECT_EQ(utf16ToCp1251Exact(c.utf16), c.cp1251);
  }
}

TEST(WideText, LineBreaksForTheControls) {
  EXPECT_EQ(cp1251ToUtf16Lines("жираф\nкакой жираф\n"_cp.data()), u"жираф\r\nкакой жираф\r\n");
  EXPECT_EQ(cp1251ToUtf16Lines("one line"), u"one line");
}

TEST(WideText, Utf8AndUtf16BothWays) {
  const std::string utf8 = "Путь C:\\Пользователи\\Ωμέγα\\日本\\\xF0\x9F\x98\x80.txt";
  const std::u16string utf16 = u"Путь C:\\Пользователи\\Ωμέγα\\日本\\\U0001F600.txt";
  EXPECT_EQ(utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(utf16ToUtf8(utf16), utf8);
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, 0xD83D)), "\xEF\xBF\xBD");
}

TEST(PathSearch, BareNamesAreFoundInThePathsFoldersOnly) {
  // The files that exist, named in any case, as Windows names them; the
  // current folder "." holds every one of them.
  const std::set<std::u16string> files = {
      u".\\near.bat",       u"C:\\Tools\\near.bat", u"D:\\Bin\\tool.exe",
      u"D:\\Bin\\%ZV%.exe", u"C:\\Tools\\tool.cmd", u"\\\\srv\\share\\net.exe",
      u"C:\\Tools\\plain",
  };
  const auto lower = [](std::u16string text) {
    for (char16_t& c : text) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
  };
  const auto isFile = [&](const std::u16string& path) {
    return std::any_of(files.begin(), files.end(),
                       [&](const std::u16string& name) { return lower(name) == lower(path); });
  };
  struct Case {
    std::u16string name;
    std::u16string path;
    std::optional<std::u16string> found;
  } cases[] = {
      {u"near.bat", u"C:\\Tools", u"C:\\Tools\\near.bat"},
      // Empty, relative and "." entries are never searched.
      {u"near.bat", u";.;bin;;\"\"", std::nullopt},
      {u"near.bat", u"", std::nullopt},
      // In PATH's order; quoted entries and a trailing "\" are taken.
      {u"tool.exe", u"\"D:\\Bin\\\";C:\\Tools", u"D:\\Bin\\tool.exe"},
      // Without an extension: PATHEXT's in order, the folders first, the
      // extension as PATHEXT writes it.
      {u"tool", u"C:\\Tools;D:\\Bin", u"C:\\Tools\\tool.CMD"},
      {u"tool", u"D:\\Bin;C:\\Tools", u"D:\\Bin\\tool.EXE"},
      {u"plain", u"C:\\Tools", u"C:\\Tools\\plain"},
      // "%" is a character: nothing is expanded.
      {u"%ZV%.exe", u"D:\\Bin", u"D:\\Bin\\%ZV%.exe"},
      {u"target.exe", u"%SystemRoot%;D:\\Bin", std::nullopt},
      {u"net", u"\\\\srv\\share", u"\\\\srv\\share\\net.EXE"},
      {u"", u"C:\\Tools", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf16ToUtf8(c.name + u" in " + c.path));
    EXPECT_EQ(findOnPath(c.name, c.path, u".COM;.EXE;.BAT;.CMD", isFile), c.found);
  }
}

}  // namespace
}  // namespace zorvan::win32
