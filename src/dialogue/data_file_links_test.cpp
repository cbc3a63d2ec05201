// Data files that are links, as a folder unpacked from a stranger's archive
// may hold them, or as a person makes them to share a base: only "Baza.bzk"
// is written through a symbolic link, and only to a file of its own name.
// The log, the history and the learning position are this folder's alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/invariants.h"
#include "testing/program_folder_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zorvan {
namespace {

namespace fs = std::filesystem;
using testing::cp;
using testing::sortedRecords;

constexpr std::string_view kSeparator =
    "=========================================================\r\n";

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

enum class Link { sameName, otherName, dangling, hardLink };

class DataFileLinksTest : public testing::ProgramFolderTest {
 protected:
  // Makes the program folder bot<n> and beside it other<n>, where the link
  // leads: to "other<n>/<name>", "other<n>/notes.txt" or the missing
  // "other<n>/gone/<name>"; a hard link is a second name of
  // "other<n>/<name>". The file there holds outsideText. Returns the file
  // the link leads to.
  fs::path makeLink(int n, const std::string& name, Link link) {
    folder = root / ("bot" + std::to_string(n));
    outside = root / ("other" + std::to_string(n));
    fs::create_directories(folder);
    fs::create_directories(outside);
    const fs::path target = link == Link::otherName  ? outside / "notes.txt"
                            : link == Link::dangling ? outside / "gone" / name
                                                     : outside / name;
    if (link != Link::dangling) std::ofstream(target, std::ios::binary) << outsideText;
    if (link == Link::hardLink) {
      fs::create_hard_link(target, folder / name);
    } else {
      fs::create_symlink(target, folder / name);
    }
    return target;
  }

  // A run: a reply, a teaching, the close.
  void run() {
    start();
    say("привет");
    say("как тебя зовут");
    say("гомбрик");
    stop();
  }

  bool ownRegularFile(const std::string& name) const {
    return !fs::is_symlink(folder / name) && fs::is_regular_file(folder / name) &&
           fs::hard_link_count(folder / name) == 1;
  }

  const std::string outsideText = cp("!Пока.#Пока\r\n");
  fs::path outside;
};

TEST_F(DataFileLinksTest, LogHistoryAndParamFileReplaceTheirLinksAndLeaveWhatTheyLedTo) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  struct Case {
    const char* name;
    Link link;
  };
  const Case cases[] = {
      {"Log.txt", Link::sameName},          {"Log.txt", Link::otherName},
      {"Log.txt", Link::dangling},          {"Log.txt", Link::hardLink},
      {"Log_Istoriya.txt", Link::sameName}, {"Log_Istoriya.txt", Link::otherName},
      {"Log_Istoriya.txt", Link::dangling}, {"Log_Istoriya.txt", Link::hardLink},
      {"par.ini", Link::sameName},          {"par.ini", Link::otherName},
      {"par.ini", Link::dangling},          {"par.ini", Link::hardLink},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " link kind " + std::to_string(static_cast<int>(c.link)));
    const fs::path target = makeLink(n++, c.name, c.link);
    writeFile("Baza.bzk", cp("!Здравствуй.#Привет"));
    run();

    if (c.link == Link::dangling) {
      EXPECT_FALSE(fs::exists(target.parent_path())) << "nothing made where the link led";
    } else {
      EXPECT_EQ(bytesOf(target), outsideText) << "the outside file is untouched";
    }
    ASSERT_TRUE(ownRegularFile(c.name));
    const std::string own = readFile(c.name);
    const std::string name = c.name;
    if (name == "Log.txt") {
      EXPECT_EQ(occurrences(own, cp("Человек:  Привет.")), 1) << own;
    } else if (name == "Log_Istoriya.txt") {
      EXPECT_EQ(occurrences(own, kSeparator), 1);
      EXPECT_EQ(occurrences(own, cp("Человек:  Привет.")), 1);
      // A second name of the history keeps its blocks in the copy; what a
      // symbolic link led to is not copied into the folder.
      EXPECT_EQ(own.starts_with(outsideText), c.link == Link::hardLink);
    } else {
      EXPECT_EQ(own, std::to_string(state.learningCursor));
    }
    // Written again by the next run as the folder's own file.
    run();
    EXPECT_TRUE(ownRegularFile(c.name));
    if (name == "Log_Istoriya.txt") {
      EXPECT_EQ(occurrences(readFile(c.name), kSeparator), 2);
    }
  }
  folder = root;
}

// The base alone may be shared through a symbolic link to a file of its own
// name; a link to another name or to nothing is left as it is, and so is
// what it leads to. A second name (hard link) is the same file until the
// reorder at closing gives the folder a file of its own.
TEST_F(DataFileLinksTest, OnlyTheBaseIsWrittenThroughALinkToItsOwnName) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  const std::string taught = cp("!Как тебя зовут.#Привет.");
  struct Case {
    Link link;
    bool sharedThrough;
    bool stillLink;
  };
  const Case cases[] = {
      {Link::sameName, true, true},
      {Link::otherName, false, true},
      {Link::dangling, false, true},
      {Link::hardLink, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("link kind " + std::to_string(static_cast<int>(c.link)));
    const fs::path target = makeLink(100 + n++, "Baza.bzk", c.link);
    run();
    if (c.link == Link::dangling) {
      EXPECT_FALSE(fs::exists(target.parent_path()));
    } else if (c.sharedThrough) {
      EXPECT_EQ(sortedRecords(bytesOf(target)), sortedRecords(outsideText + taught));
    } else {
      EXPECT_EQ(bytesOf(target), outsideText);
    }
    EXPECT_EQ(fs::is_symlink(folder / "Baza.bzk"), c.stillLink);
  }
  folder = root;
}

#ifndef _WIN32
// A folder the person may not change: a link cannot be replaced there, so
// nothing goes through it, as the status line says at the start.
TEST_F(DataFileLinksTest, ALinkThatCannotBeReplacedIsNotWrittenThrough) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  int n = 200;
  for (const char* name : {"Log.txt", "Log_Istoriya.txt", "par.ini"}) {
    SCOPED_TRACE(name);
    const fs::path target = makeLink(n++, name, Link::sameName);
    writeFile("Baza.bzk", cp("!Здравствуй.#Привет"));
    chmod(folder.c_str(), 0555);
    start();
    EXPECT_EQ(testing::utf8(platform.statusLine),
              " Не пишу в " + std::string(name) +
                  ": это ссылки, а заменить их своими файлами в этой папке я не могу.");
    EXPECT_EQ(platform.count("refresh"), 1);
    say("привет");
    stop();
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(bytesOf(target), outsideText);
    EXPECT_TRUE(fs::is_symlink(folder / name));
  }
  folder = root;
}
#endif

}  // namespace
}  // namespace zorvan
