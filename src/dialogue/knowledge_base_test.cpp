/*
 * Checks how the base and the stop words are read at start-up. The tests write the two files byte
 * by byte, start the program and compare the parallel arrays in the state, where one record index
 * leads to the answer, the question text and the words of each question variant. They also cover
 * the limits on what memory holds, and that reading leaves the files as they were. One test checks
 * the start-up's result against a direct call of parseRecords.
 */
#include "base/knowledge_base.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

class KnowledgeBaseTest : public testing::ProgramFolderTest {
 protected:
  // The words of every variant of record i, "|" between variants, "," between words.
  std::string wordsOf(int i) const {
    // Empty words stay visible as neighbouring commas: the question "x  y" gives "x,,y". A record
    // without variants gives an empty string.
    std::string out;
    for (int v = 0; v < state.variantCounts[i]; ++v) {
      if (v > 0) out += "|";
      for (int w = 0; w < state.variantWordCounts[i][v]; ++w) {
        if (w > 0) out += ",";
        out += utf8(state.variantWords[i][v][w]);
      }
    }
    return out;
  }
};

TEST_F(KnowledgeBaseTest, RecordsSplitIntoAnswerQuestionVariantsAndWords) {
  // Leading "#" signs are skipped, the next one ends the answer, and the rest is kept as the
  // question text, so "a##b" keeps "#b". Empty variants are not counted. Each space ends a word,
  // so "x " holds two words, the second empty. A word is cut at punctuation: "x,y z" gives "x" and
  // "z". Cyrillic capitals are lowered, while the Latin "OK" stays as it is.
  struct Case {
    const char* line;  // UTF-8, after the marker
    const char* answer;
    const char* questions;
    const char* words;
  } cases[] = {
      {"Привет#Привет", "Привет", "Привет", "привет"},
      {"#q1#q2", "q1", "q2", "q2"},
      {"a##b", "a", "#b", "b"},
      {"a", "a", "", ""},
      {"a#b#", "a", "b#", "b"},
      {"", "", "", ""},
      {"###", "", "", ""},
      {"a#x  y", "a", "x  y", "x,,y"},
      {"a#x ", "a", "x ", "x,"},
      {"a# ", "a", " ", ","},
      {"a#x,y z", "a", "x,y z", "x,z"},
      {"a#Как ДЕЛА?#OK", "a", "Как ДЕЛА?#OK", "как,дела|OK"},
      {"a#x\ty", "a", "x\ty", "x\ty"},  // a tab does not end a word
  };
  std::string file;
  // The marker makes even the empty case a record, so the indexes of cases and records agree.
  for (const Case& c : cases) file += "\r\n!" + cp(c.line);
  writeFile("Baza.bzk", file);
  start();
  ASSERT_EQ(state.recordCount, static_cast<int>(std::size(cases)));
  EXPECT_EQ(state.initialRecordCount, state.recordCount);
  for (int i = 0; i < state.recordCount; ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(utf8(state.answers[i]), cases[i].answer);
    EXPECT_EQ(utf8(state.questions[i]), cases[i].questions);
    EXPECT_EQ(wordsOf(i), cases[i].words);
  }
}

TEST_F(KnowledgeBaseTest, FileShapesThatGiveTheSameRecords) {
  struct Case {
    const char* bytes;
    int records;
  } cases[] = {
      {"!a#b", 1},
      {"!a#b\r\n", 1},
      {"\r\n!a#b\r\n!c#d", 2},
      {"!a#b\r\n\r\n   \r\n!c#d\r\n\r\n", 2},
      {"!a#b\n!c#d", 2},  // lone LF line ends, as from a Unix editor
      {"", 0},
      {"!", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    writeFile("Baza.bzk", c.bytes);
    // Each start must replace the records of the one before: the empty file comes after cases with
    // two records and must give 0.
    start();
    EXPECT_EQ(state.recordCount, c.records);
  }
}

TEST_F(KnowledgeBaseTest, LongLinesAreReadWhole) {
  // A record the program itself taught can be longer than 399 bytes; it must
  // come back as one record, not two.
  const std::string answer(450, 'x');
  // The line has 1 + 450 + 1 + 300 = 752 bytes, so a cut at 399 would fall inside the answer.
  writeFile("Baza.bzk", "\r\n!" + answer + "#" + std::string(300, 'q'));
  start();
  ASSERT_EQ(state.recordCount, 1);
  EXPECT_EQ(state.answers[0], answer);
}

TEST_F(KnowledgeBaseTest, MemoryCopiesAreCutButTheFileIsNot) {
  const std::string record = "a#" + std::string(12000, 'q');
  writeFile("Baza.bzk", "!" + record);
  start();
  ASSERT_EQ(state.recordCount, 1);
  EXPECT_EQ(state.questions[0].size(), kMaxQuestionBytes);
  EXPECT_EQ(readFile("Baza.bzk"), "!" + record);
}

TEST_F(KnowledgeBaseTest, MatchingTakesTwentyVariantsOfTwentyWordsOfNineteenBytes) {
  // Each of the three records oversteps one limit: 25 variants, 30 words in a variant, and a word
  // of 40 bytes.
  std::string variants;
  for (int v = 0; v < 25; ++v) variants += "#w" + std::to_string(v);
  std::string manyWords;
  // No space goes before the first word, since it would count as an empty word and take a place.
  for (int w = 0; w < 30; ++w) manyWords += (w ? " " : "") + std::string("x") + std::to_string(w);
  writeFile("Baza.bzk", "!a" + variants + "\r\n!b#" + manyWords + "\r\n!c#" + std::string(40, 'z'));
  start();
  EXPECT_EQ(state.variantCounts[0], kMaxVariants);
  EXPECT_EQ(state.variantWordCounts[1][0], kMaxVariantWords);
  EXPECT_EQ(state.variantWords[2][0][0], std::string(19, 'z'));
  // The texts stay whole in memory.
  EXPECT_EQ(state.questions[1], manyWords);
}

TEST_F(KnowledgeBaseTest, HoldsTheFirstTenThousandRecords) {
  std::string file;
  for (int i = 0; i < kMaxRecords + 5; ++i) file += "!a" + std::to_string(i) + "#q\r\n";
  writeFile("Baza.bzk", file);
  start();
  EXPECT_EQ(state.recordCount, kMaxRecords);
  EXPECT_EQ(state.answers.back(), "a9999");
  // The program is stopped before the file is compared: writing the base back from memory on exit
  // would lose the last five records.
  stop();
  EXPECT_EQ(readFile("Baza.bzk"), file) << "a run without teaching leaves the file alone";
}

TEST_F(KnowledgeBaseTest, ALargeBaseLoadsAsItsRecordsParsedOneByOne) {
  // Large enough to be read on one thread while its words are looked up on
  // another, and longer than the capacity: records of every shape, words
  // with capitals, punctuation and Latin letters among them.
  const std::vector<std::string> shapes = {cp("Привет#Привет"),
                                           "#q1#q2",
                                           "a##b",
                                           "a",
                                           "",
                                           "###",
                                           "a#x  y",
                                           "a#x ",
                                           cp("a#Как ДЕЛА?#OK"),
                                           "a#" + std::string(40, 'z') + " QuItE",
                                           "b#x,y z!#\xA8\xC0 \xDF"};
  // The fixed seed makes the same build produce the same file on each run, so a failure can be
  // repeated.
  std::mt19937 random(3);
  std::vector<std::string> lines;
  std::string file;
  for (int i = 0; i < kMaxRecords + 300; ++i) {
    std::string line = shapes[random() % shapes.size()];
    // Adds up to five variants of up to 24 words. Each word is followed by a space, so a variant
    // that has words ends in an empty one.
    for (int v = static_cast<int>(random() % 6); v > 0; --v) {
      line += "#";
      for (int w = static_cast<int>(random() % 25); w > 0; --w) {
        line += (random() % 5 == 0 ? "W" : "w") + std::to_string(random() % 3000) + " ";
      }
    }
    lines.push_back(line);
    file += "!" + line + "\r\n";
  }
  ASSERT_GT(file.size(), 600'000u);
  writeFile("Baza.bzk", file);
  start();
  ASSERT_EQ(state.recordCount, kMaxRecords);

  // The reference result: answers first holds the whole lines without their markers, and
  // parseRecords then splits them in place, filling the other arrays.
  KnowledgeBase parsed;
  parsed.recordCount = kMaxRecords;
  parsed.answers.assign(lines.begin(), lines.begin() + kMaxRecords);
  parseRecords(&parsed);
  EXPECT_EQ(state.answers, parsed.answers);
  EXPECT_EQ(state.questions, parsed.questions);
  EXPECT_EQ(state.variantCounts, parsed.variantCounts);
  EXPECT_EQ(state.variantWordCounts, parsed.variantWordCounts);
  EXPECT_TRUE(state.variantWords == parsed.variantWords);
  for (int i = 0; i < kMaxRecords; i += 7) {
    for (int v = 0; v < state.variantCounts[i]; ++v) {
      for (int w = 0; w < state.variantWordCounts[i][v]; ++w) {
        const std::string word(state.variantWords[i][v][w]);
        // The key is looked up by word in each index separately, so the two need not number their
        // words alike; the postings must agree in content and order.
        const auto got = state.variantWords.postingsOf(state.variantWords.findKey(word));
        const auto want = parsed.variantWords.postingsOf(parsed.variantWords.findKey(word));
        ASSERT_EQ(std::vector<Posting>(got.begin(), got.end()),
                  std::vector<Posting>(want.begin(), want.end()))
            << "record " << i << " word " << word;
      }
    }
  }
}

TEST_F(KnowledgeBaseTest, MissingFilesGiveAnEmptyBaseAndAreNotCreated) {
  start();
  EXPECT_EQ(state.recordCount, 0);
  EXPECT_EQ(state.stopWordCount, 0);
  EXPECT_FALSE(fileExists("Baza.bzk"));
  EXPECT_FALSE(fileExists("Iskluchenie.txt"));
}

TEST_F(KnowledgeBaseTest, StopWordsAreReadAsWrittenInNineteenByteLines) {
  // The first byte of a line is dropped whether or not it is a marker, so the bare "и" becomes an
  // empty entry, and empty entries count. The last line is split after 20 bytes: the marker and 19
  // letters, then the 6 left, which lose their first byte and give "sssss".
  writeFile("Iskluchenie.txt", cp("!и\r\n!а\r\n!ну\r\n!\r\nи\r\n!Ну\r\n!") + std::string(25, 's'));
  start();
  const std::vector<std::string> expected = {
      cp("и"), cp("а"), cp("ну"), "", "", cp("Ну"), std::string(19, 's'), "sssss"};
  EXPECT_EQ(state.stopWords, expected);
  EXPECT_EQ(state.stopWordCount, 8);
}

TEST_F(KnowledgeBaseTest, HoldsAtMost500StopWords) {
  std::string file;
  for (int i = 0; i < 600; ++i) file += "!w" + std::to_string(i) + "\r\n";
  writeFile("Iskluchenie.txt", file);
  start();
  EXPECT_EQ(state.stopWordCount, kMaxStopWords);
  // Numbering starts at 0, so w499 in the last place shows that the first 500 were kept and the
  // later 100 dropped.
  EXPECT_EQ(state.stopWords.back(), "w499");
}

}  // namespace
}  // namespace zorvan
