#include "base/base_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/program_folder_fixture.h"
#include "text/file_lock.h"
#include "text/host_file.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::ProgramFolderTest;

class BaseFileTest : public ProgramFolderTest {
 protected:
  // Hands the records read to seen and returns the given fault from change.
  BaseFault change(BaseFault answer, std::vector<std::string>* seen,
                   const BaseLimits& limits = {}) {
    return changeBaseRecords(path("Baza.bzk"), limits, [&](std::vector<std::string>* records) {
      *seen = *records;
      if (answer == BaseFault::none) records->push_back("new#n");
      return answer;
    });
  }
};

TEST_F(BaseFileTest, ChangedRecordsAreWrittenBackOrTheFileIsLeftAsItIs) {
  struct Case {
    const char* what;
    std::string before;
    BaseFault answer;
    BaseFault result;
    std::vector<std::string> seen;
    std::string after;
  } cases[] = {
      {"appended base, blank lines, other markers",
       "\r\n!a#b\r\n\r\n?c#d",
       BaseFault::none,
       BaseFault::none,
       {"a#b", "c#d"},
       "!a#b\r\n!c#d\r\n!new#n"},
      {"change refused",
       "!a#b",
       BaseFault::changedMeanwhile,
       BaseFault::changedMeanwhile,
       {"a#b"},
       "!a#b"},
      {"byte-order mark",
       "\xEF\xBB\xBF!a#b",
       BaseFault::none,
       BaseFault::byteOrderMark,
       {},
       "\xEF\xBB\xBF!a#b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", c.before);
    std::vector<std::string> seen;
    EXPECT_EQ(change(c.answer, &seen), c.result);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(readFile("Baza.bzk"), c.after);
  }
}

TEST_F(BaseFileTest, MissingBaseIsCreatedOnlyForRecords) {
  std::vector<std::string> seen;
  EXPECT_EQ(changeBaseRecords(path("Baza.bzk"), {},
                              [](std::vector<std::string>*) { return BaseFault::none; }),
            BaseFault::none);
  EXPECT_FALSE(fileExists("Baza.bzk"));
  EXPECT_EQ(change(BaseFault::none, &seen), BaseFault::none);
  EXPECT_EQ(readFile("Baza.bzk"), "!new#n");
}

TEST_F(BaseFileTest, LargerThanTheLimitsIsNeitherReadNorChanged) {
  writeFile("Baza.bzk", "!a#b\r\n!c#d\r\n!e#f");
  std::vector<std::string> seen;
  EXPECT_EQ(change(BaseFault::none, &seen, {.fileBytes = 8, .records = 100}), BaseFault::tooLarge);
  EXPECT_EQ(change(BaseFault::none, &seen, {.fileBytes = 100, .records = 2}), BaseFault::tooLarge);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(readFile("Baza.bzk"), "!a#b\r\n!c#d\r\n!e#f");
}

TEST_F(BaseFileTest, ReadOnlyAndBusyBasesAreLeftAlone) {
  writeFile("Baza.bzk", "!a#b");
  std::vector<std::string> seen;
  {
    const FileLock other = lockDataFile((folder / "Baza.bzk").string());
    ASSERT_TRUE(other.held());
    EXPECT_EQ(changeBaseRecords(path("Baza.bzk"), {},
                                [](std::vector<std::string>*) { return BaseFault::none; }),
              BaseFault::busy);
  }
  std::filesystem::permissions(folder / "Baza.bzk", std::filesystem::perms::owner_read);
  if (!host::mayWrite(folder / "Baza.bzk")) {
    EXPECT_EQ(change(BaseFault::none, &seen), BaseFault::readOnly);
    EXPECT_EQ(readFile("Baza.bzk"), "!a#b");
  }
  EXPECT_EQ(readBaseRecords(path("Baza.bzk"), {}, &seen), BaseFault::none);
  EXPECT_EQ(seen, std::vector<std::string>{"a#b"});
  std::filesystem::permissions(folder / "Baza.bzk", std::filesystem::perms::owner_all);
}

TEST(BaseFaultText, EveryFaultIsExplained) {
  EXPECT_TRUE(baseFaultText(BaseFault::none).empty());
  for (BaseFault fault :
       {BaseFault::busy, BaseFault::readOnly, BaseFault::byteOrderMark, BaseFault::tooLarge,
        BaseFault::unreadable, BaseFault::changedMeanwhile, BaseFault::notWritten}) {
    EXPECT_FALSE(baseFaultText(fault).empty());
  }
}

}  // namespace
}  // namespace zorvan
