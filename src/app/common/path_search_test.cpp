// The search of PATH for a bare name, on both systems' spellings, against
// a set of files that exist: no file system and no environment involved.
#include "app/common/path_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace zorvan {
namespace {

TEST(PathSearch, PosixBareNamesAreFoundInThePathsAbsoluteFoldersOnly) {
  // The files the check accepts; the current folder holds every one of them.
  const std::set<std::string> files = {
      "near",         "bin/near",     "/usr/bin/near",    "/opt/zv/near",
      "/opt/zv/tool", "/usr/bin/a;b", "/usr/bin//spaced", "/x:y/z",
  };
  const auto isFile = [&](const std::string& path) { return files.count(path) > 0; };
  struct Case {
    std::string name;
    std::string path;
    std::optional<std::string> found;
  } cases[] = {
      {"near", "/usr/bin", "/usr/bin/near"},
      // In PATH's order.
      {"near", "/opt/zv:/usr/bin", "/opt/zv/near"},
      {"near", "/usr/bin:/opt/zv", "/usr/bin/near"},
      // Empty, ".", relative and blank-led entries are never searched: they
      // would mean the current folder.
      {"near", ":.:bin::./bin: /usr/bin", std::nullopt},
      {"near", "", std::nullopt},
      {"near", ":/opt/zv", "/opt/zv/near"},
      {"near", "/opt/zv:", "/opt/zv/near"},
      // Missing everywhere.
      {"tool", "/usr/bin", std::nullopt},
      {"absent", "/usr/bin:/opt/zv", std::nullopt},
      // ";" is a character of a name or a folder, not a separator.
      {"near", "/usr/bin;/opt/zv", std::nullopt},
      {"a;b", "/usr/bin", "/usr/bin/a;b"},
      // The folder is joined with "/" as it stands.
      {"spaced", "/usr/bin/", "/usr/bin//spaced"},
      // No extension is ever added.
      {"tool.exe", "/opt/zv", std::nullopt},
      // A name with a slash is no bare name; an empty name is none.
      {"bin/near", "/usr", std::nullopt},
      {"zv/tool", "/opt", std::nullopt},
      {"/usr/bin/near", "/usr/bin", std::nullopt},
      {"", "/usr/bin", std::nullopt},
      // ":" ends a folder whatever follows.
      {"z", "/x:y", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " in PATH=" + c.path);
    EXPECT_EQ(findOnSearchPath(c.name, c.path, isFile), c.found);
  }
}

TEST(PathSearch, WindowsBareNamesAreFoundInThePathsFoldersOnly) {
  // The files that exist, named in any case and with either separator, as
  // Windows names them; the current folder "." holds every one of them.
  const std::set<std::u16string> files = {
      u".\\near.bat",       u"C:\\Tools\\near.bat",   u"D:\\Bin\\tool.exe",
      u"D:\\Bin\\%ZV%.exe", u"C:\\Tools\\tool.cmd",   u"\\\\srv\\share\\net.exe",
      u"C:\\Tools\\plain",  u"C:\\Tools\\sub\\x.exe",
  };
  const auto lower = [](std::u16string text) {
    for (char16_t& c : text) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c == u'/') c = u'\\';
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
      // ":" is no separator of PATH on Windows; a folder written with "/"
      // is taken.
      {u"tool.exe", u"C:\\Tools:D:\\Bin", std::nullopt},
      {u"tool.exe", u"D:/Bin/", u"D:/Bin/tool.exe"},
      // A name with a separator is no bare name.
      {u"sub\\x.exe", u"C:\\Tools", std::nullopt},
      {u"sub/x.exe", u"C:\\Tools", std::nullopt},
      // Missing everywhere, with and without an extension.
      {u"absent", u"C:\\Tools;D:\\Bin", std::nullopt},
      {u"near.exe", u"C:\\Tools", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()) +
                 " in PATH=" + std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(findOnSearchPath(c.name, c.path, u".COM;.EXE;.BAT;.CMD", isFile), c.found);
  }
}

TEST(PathSearch, OnlyFullWindowsPathsAreAbsolute) {
  struct Case {
    std::u16string path;
    bool absolute;
  } cases[] = {
      {u"C:\\Tools", true},   {u"c:/tools", true}, {u"\\\\srv\\share", true},
      {u"//srv/share", true}, {u"C:Tools", false}, {u"\\Tools", false},
      {u"Tools", false},      {u".", false},       {u"C:", false},
      {u"1:\\x", false},      {u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(isAbsoluteWindowsPath(c.path), c.absolute);
  }
}

}  // namespace
}  // namespace zorvan
