// The file layer under faults: a folder that cannot be written, links in a
// data file's place, and a process killed in the middle of a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "testing/program_folder_fixture.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"
#include "text/write_faults.h"

namespace zorvan {
namespace {

class FileFaultsTest : public testing::ProgramFolderTest {
 protected:
  ~FileFaultsTest() override { clearWriteFaults(); }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  std::vector<std::string> folderListing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileFaultsTest, FolderThatCannotBeWrittenIsLeftAsItWas) {
  writeFile("Baza.bzk", "\r\n!a#b");
  failOpensForWriting();
  EXPECT_FALSE(appendTextFile(path("Baza.bzk"), "\n!c#d"));
  EXPECT_FALSE(appendTextFile(path("new.txt"), "x"));
  EXPECT_FALSE(rewriteFile(path("Baza.bzk"), "!c#d", Durability::flushToDisk));
  EXPECT_FALSE(rewriteFile(path("par.ini"), "5", Durability::skipFlush));
  std::string text;
  EXPECT_EQ(readTextFile(path("Baza.bzk"), &text), FileStatus::ok) << "reading still works";
  EXPECT_EQ(text, "\n!a#b");
  clearWriteFaults();
  EXPECT_EQ(readFile("Baza.bzk"), "\r\n!a#b");
  EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
}

TEST_F(FileFaultsTest, RewriteThroughALinkKeepsTheLink) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  writeFile("real.bzk", "!old");
  std::filesystem::create_symlink(folder / "real.bzk", folder / "Baza.bzk");
  ASSERT_TRUE(rewriteFile(path("Baza.bzk"), "!new", Durability::flushToDisk));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "Baza.bzk"));
  EXPECT_EQ(readFile("real.bzk"), "!new");
  ASSERT_TRUE(appendTextFile(path("Baza.bzk"), "\n!more"));
  EXPECT_EQ(readFile("real.bzk"), "!new\r\n!more");
}

TEST_F(FileFaultsTest, LinkThatLeadsNowhereIsNeitherFollowedNorReplaced) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  std::filesystem::create_symlink(folder / "gone.bzk", folder / "Baza.bzk");
  std::string text = "junk";
  EXPECT_EQ(readTextFile(path("Baza.bzk"), &text), FileStatus::missing);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(appendTextFile(path("Baza.bzk"), "\n!a#b"));
  EXPECT_FALSE(rewriteFile(path("Baza.bzk"), "!a#b", Durability::flushToDisk));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "Baza.bzk"));
  EXPECT_FALSE(fileExists("gone.bzk"));
  EXPECT_EQ(folderListing(), std::vector<std::string>{"Baza.bzk"});
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)

TEST_F(FileFaultsTest, KilledDuringARewriteLeavesTheOldFileOrTheNew) {
  const std::string oldText = "!first record#q1\r\n!second#q2";
  const std::string newText = "!a longer first record#q1\n!second#q2\n!third#q3";
  const std::size_t newSize = toDiskText(newText).size();
  const std::size_t crashPoints[] = {0, 1, 17, newSize / 2, newSize - 1, newSize};
  for (std::size_t at : crashPoints) {
    SCOPED_TRACE(at);
    writeFile("Baza.bzk", oldText);
    // Killed before the whole text is written; past that point, no crash.
    const auto endedAsExpected = [&](int status) {
      return at < newSize ? ::testing::KilledBySignal(SIGKILL)(status)
                          : ::testing::ExitedWithCode(0)(status);
    };
    EXPECT_EXIT(
        {
          crashAfterBytes(at);
          rewriteFile(path("Baza.bzk"), newText, Durability::flushToDisk);
          std::_Exit(0);
        },
        endedAsExpected, "");
    const std::string left = readFile("Baza.bzk");
    EXPECT_EQ(left, at < newSize ? oldText : toDiskText(newText));
    // A killed rewrite may leave its temporary file; it is never the data file.
    for (const std::string& name : folderListing()) {
      if (name != "Baza.bzk") {
        EXPECT_TRUE(name.ends_with(".tmp")) << name;
      }
      std::filesystem::remove(folder / name);
    }
  }
}

TEST_F(FileFaultsTest, KilledDuringAnAppendKeepsEveryEarlierRecord) {
  const std::string oldText = "\r\n!a#b\r\n!c#d";
  for (std::size_t at : {0, 1, 2, 5}) {
    SCOPED_TRACE(at);
    writeFile("Baza.bzk", oldText);
    EXPECT_EXIT(
        {
          crashAfterBytes(at);
          appendTextFile(path("Baza.bzk"), "\n!a new record#question");
          std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(readFile("Baza.bzk").starts_with(oldText));
  }
}

#endif

}  // namespace
}  // namespace zorvan
