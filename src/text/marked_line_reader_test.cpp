/*
 * Checks the piecewise readers against splitMarkedLines and fromDiskText, which work on the whole
 * text at once and serve as the reference. Each test writes its own f.txt through the fixture and
 * reads it back; the random and the text-mode test do so with very small pieces, so that piece
 * ends fall inside line ends and entries. The remaining test uses fixed bytes to check the count
 * of entries left over and the statuses for an absent file and a folder.
 */
#include "text/marked_line_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "testing/folder_fixture.h"
#include "text/marked_lines.h"

namespace zorvan {
namespace {

class MarkedLineReaderTest : public testing::FolderTest {
 protected:
  // Every entry the reader gives, with pieces of chunkBytes.
  std::vector<std::string> readAll(std::size_t lineBufferSize, std::size_t keptBytes,
                                   std::size_t chunkBytes) const {
    MarkedLineReader reader(path("f.txt"), lineBufferSize, keptBytes, chunkBytes);
    std::vector<std::string> entries;
    std::string entry;
    while (reader.next(&entry)) entries.push_back(entry);
    EXPECT_EQ(reader.status(), FileStatus::ok);
    return entries;
  }
};

// The pieces of a file end anywhere: inside a CR LF, inside a line, on a
// marker. Whatever the piece size, the entries are those of the whole file
// read at once, cut at the bytes kept.
TEST_F(MarkedLineReaderTest, GivesTheEntriesOfTheWholeFileWhateverThePieceSize) {
  // The fixed seed gives the same files on every run, so the round number in a failure message is
  // enough to reproduce it.
  std::mt19937 random(7);
  // A braced list rather than a string literal: there is no closing NUL, so sizeof counts just
  // these ten bytes.
  const char alphabet[] = {'\r', '\n', ' ', '\t', '!', 'a', 'b', '#', '\x0b', '\xe0'};
  for (int round = 0; round < 300; ++round) {
    std::string disk;
    const int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) disk += alphabet[random() % sizeof alphabet];
    if (round % 3 == 0) disk += "\r";  // a lone CR at the very end
    writeFile("f.txt", disk);
    const std::string text = fromDiskText(disk);
    for (const std::size_t lineBuffer :
         {kWholeLines, std::size_t{2}, std::size_t{5}, std::size_t{20}}) {
      for (const std::size_t kept : {std::size_t{0}, std::size_t{3}, SIZE_MAX}) {
        std::vector<std::string> expected = splitMarkedLines(text, lineBuffer);
        // substr stops at the entry's end, so SIZE_MAX keeps it whole; with 0 every entry is empty
        // and only their number is compared.
        for (std::string& entry : expected) entry = entry.substr(0, kept);
        for (const std::size_t chunk : {2, 3, 7, 64, 65536}) {
          SCOPED_TRACE(::testing::Message() << "round " << round << ", line buffer " << lineBuffer
                                            << ", kept " << kept << ", piece " << chunk);
          ASSERT_EQ(readAll(lineBuffer, kept, chunk), expected);
        }
      }
    }
  }
}

TEST_F(MarkedLineReaderTest, KeepsTheFirstEntriesAndCountsTheRest) {
  writeFile("f.txt", "\r\n!one\r\n!two\r\n\r\n!three\r\n!four");
  std::vector<std::string> entries = {"before"};
  // Starts at a value that is not the expected count, so a count never written would show.
  std::size_t left = 99;
  EXPECT_EQ(readFirstMarkedLines(path("f.txt"), kWholeLines, 4, 2, &entries, &left),
            FileStatus::ok);
  EXPECT_EQ(entries, (std::vector<std::string>{"before", "one", "two"}));
  EXPECT_EQ(left, 2u);

  entries.clear();
  EXPECT_EQ(readFirstMarkedLines(path("none.txt"), kWholeLines, 4, 2, &entries, &left),
            FileStatus::missing);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(left, 0u);
  std::filesystem::create_directory(folder / "dir.txt");
  EXPECT_EQ(readFirstMarkedLines(path("dir.txt"), kWholeLines, 4, 2, &entries, &left),
            FileStatus::failed);
  EXPECT_TRUE(entries.empty());
}

TEST_F(MarkedLineReaderTest, PiecesAreTheFileInTextMode) {
  writeFile("f.txt", "a\r\nb\rc\r\r\nd\r");
  for (const std::size_t chunk : {2, 3, 4, 100}) {
    TextFileReader reader(path("f.txt"), chunk);
    std::string text;
    std::string_view piece;
    while (reader.next(&piece)) {
      EXPECT_FALSE(piece.empty());
      EXPECT_LE(piece.size(), chunk);
      text += piece;
    }
    // Of the two CRs before the LF only the second is dropped.
    EXPECT_EQ(text, "a\nb\rc\r\nd\r") << "piece " << chunk;
    EXPECT_EQ(reader.status(), FileStatus::ok);
  }
}

}  // namespace
}  // namespace zorvan
