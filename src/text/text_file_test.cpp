/*
 * Checks the text layer from two sides: line-end conversion and splitting are plain calls on
 * strings, while reads, appends and rewrites work on real files in the fixture's folder. The file
 * tests look at the raw bytes on disk, so they see the CR LF that the text functions add or strip.
 * Tests of broken writes set a byte budget through the fixture's faults, make the call, and clear
 * the faults before checking what is left.
 */
#include "text/text_file.h"

#include <gtest/gtest.h>

#include "testing/folder_fixture.h"
#include "text/marked_lines.h"
#include "text/safe_rewrite.h"

namespace zorvan {
namespace {

using testing::FolderTest;

TEST(TextMode, LineFeedsAreCrLfOnDisk) {
  EXPECT_EQ(toDiskText("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(fromDiskText("a\r\nb\nc\rd\r\n"), "a\nb\nc\rd\n");
  // The line feed after the CR gains a CR of its own on disk, giving "\r\r\n", and reading strips
  // just one, so a CR already in the text survives the round trip.
  EXPECT_EQ(fromDiskText(toDiskText("x\r\ny\n")), "x\r\ny\n");
}

using TextFileTest = FolderTest;

TEST_F(TextFileTest, ReadTellsMissingFromUnreadable) {
  // Starts non-empty so that the check below shows a missing file clears the text.
  std::string text = "junk";
  EXPECT_EQ(readTextFile(path("none.txt"), &text), FileStatus::missing);
  EXPECT_EQ(text, "");
  std::filesystem::create_directory(folder / "dir.txt");
  EXPECT_EQ(readTextFile(path("dir.txt"), &text), FileStatus::failed);
  writeFile("a.txt", "one\r\ntwo");
  EXPECT_EQ(readTextFile(path("a.txt"), &text), FileStatus::ok);
  EXPECT_EQ(text, "one\ntwo");
}

TEST_F(TextFileTest, AppendCreatesAndWritesCrLf) {
  EXPECT_TRUE(appendTextFile(path("a.txt"), "\n!x"));
  EXPECT_TRUE(appendTextFile(path("a.txt"), "\n!y"));
  EXPECT_EQ(readFile("a.txt"), "\r\n!x\r\n!y");
}

TEST_F(TextFileTest, AppendThatFailsPartWayLeavesTheOldFile) {
  writeFile("a.txt", "\r\n!old");
  // Three bytes cover at most the "\r\n!" of the new record, and even that start must not show in
  // the file.
  faults.failWritesAfterBytes(3);
  EXPECT_FALSE(appendTextFile(path("a.txt"), "\n!new record"));
  faults.clearWriteFaults();
  EXPECT_EQ(readFile("a.txt"), "\r\n!old");
}

TEST_F(TextFileTest, RewriteReplacesWholeOrNotAtAll) {
  writeFile("a.txt", "old");
  EXPECT_TRUE(rewriteFile(path("a.txt"), "new\nfile", Durability::flushToDisk));
  EXPECT_EQ(readFile("a.txt"), "new\r\nfile");

  faults.failWritesAfterBytes(4);
  EXPECT_FALSE(rewriteFile(path("a.txt"), "a much longer text", Durability::skipFlush));
  faults.clearWriteFaults();
  EXPECT_EQ(readFile("a.txt"), "new\r\nfile");
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(TextFileTest, RewriteLeavesAFolderInTheFilesPlace) {
  std::filesystem::create_directory(folder / "Baza.bzk");
  EXPECT_FALSE(rewriteFile(path("Baza.bzk"), "x", Durability::flushToDisk));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Baza.bzk"));
}

TEST(MarkedLines, SplitsAsTheLineReaderDoes) {
  // An entry drops its first byte as the marker, whatever it is, then takes up to buffer - 1 bytes
  // or stops at a line feed. With buffer 4, "!abcdef" gives "abc", loses "d" as the next marker
  // and ends with "ef".
  struct Case {
    const char* text;
    std::size_t buffer;
    std::vector<std::string> entries;
  } cases[] = {
      {"!a#b", 400, {"a#b"}},
      {"!a#b\n", 400, {"a#b"}},
      {"\n!a#b\n!c#d", 400, {"a#b", "c#d"}},
      {"\n\n  !a\n\n\t!b\n  \n", 400, {"a", "b"}},
      {"", 400, {}},
      {" \n\t ", 400, {}},
      {"!", 400, {""}},
      {"!\n!x", 400, {"", "x"}},
      {"Hello", 400, {"ello"}},
      {"!abcdef", 4, {"abc", "ef"}},   // the 4th byte is taken as a marker
      {"!abc def", 4, {"abc", "ef"}},  // white space before the next "marker" is skipped
      {"!abc\n!d", 4, {"abc", "d"}},   // a line of exactly N - 1 bytes ends at its line feed
      {"!abcdef", kWholeLines, {"abcdef"}},
      {"!a\rb", 400, {"a\rb"}},  // a lone CR stays inside the line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(splitMarkedLines(c.text, c.buffer), c.entries);
  }
}

TEST(MarkedLines, LongLinesAreReadWholeOrSplitAtTheBuffer) {
  const std::string line = "!" + std::string(450, 'x');
  EXPECT_EQ(splitMarkedLines(line, kWholeLines), std::vector<std::string>{line.substr(1)});
  // Of the 450 x's, 399 fill the first entry, the next is dropped as a marker and 50 remain.
  const auto split = splitMarkedLines(line, 400);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0].size(), 399u);
  EXPECT_EQ(split[1].size(), 50u);
}

}  // namespace
}  // namespace zorvan
