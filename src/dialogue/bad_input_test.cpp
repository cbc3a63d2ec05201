// Hostile or damaged data files and phrases: whatever they hold, the program
// neither crashes nor writes past a table, keeps talking, and no record of
// the knowledge base is lost (the records before and after a run, one of
// teaching and reordering included, are compared).
#include <gtest/gtest.h>

#include <random>

#include "dialogue/menu.h"
#include "testing/invariants.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::brokenTableLimit;
using testing::cp;
using testing::sortedRecords;

// Bytes drawn at random from `alphabet`, the same on every run.
std::string randomBytes(std::size_t size, std::string_view alphabet, unsigned seed) {
  std::mt19937 generator(seed);
  // Both bounds are inclusive, so the last index is size() - 1. The alphabet must not be empty:
  // the subtraction would wrap to the largest size_t and the index would leave the view.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = alphabet[pick(generator)];
  return bytes;
}

std::string allBytes() {
  std::string bytes;
  // The counter is an int because a char could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class BadInputTest : public testing::ProgramFolderTest {
 protected:
  // An empty text means that no limit is broken; otherwise the text returned appears in the
  // failure message.
  void expectWithinLimits() { EXPECT_EQ(brokenTableLimit(state), ""); }

  // Talks a little, teaches one record, reorders from the menu and closes:
  // everything that reads or rewrites the base.
  void talkTeachReorderAndStop() {
    for (const char* phrase : {"привет", "a b c", "! # ?", "как дела"}) {
      say(phrase);
      expectWithinLimits();
      say("");  // declines to teach when asked, so the next phrase is no answer
    }
    // Neither word is expected in a base, so "zzqq" leads to the request and "yyqq" answers it.
    // That yields the record "!yyqq.#zzqq.", with the full stops added by the turn, which the
    // caller counts on.
    say("zzqq");
    if (state.awaitingAnswer == 1) say("yyqq");
    expectWithinLimits();
    command(kCommandReorder);
    stop();
  }
};

TEST_F(BadInputTest, DamagedKnowledgeBaseKeepsEveryRecord) {
  // The length is given because the literal holds a NUL, which would otherwise end it: 9 bytes in
  // the first piece and 9 in the second. The pieces are separate because a hex escape takes in all
  // hex digits that follow, so "\x1A" directly before "ab" would be read as one number.
  const std::string structure = std::string(
      "!#  \r\n\r\0\x1A"
      "ab\xC0\xE0\xFF\xA8.,?",
      18);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"random bytes", randomBytes(64 * 1024, allBytes(), 1)},
      {"random record-like bytes", randomBytes(256 * 1024, structure, 2)},
      {"NUL bytes", std::string("!a\0b#c\0d\r\n\0\0\0!#\0\r\n!\0", 20)},
      {"Ctrl-Z", "!a#b\x1A\r\n\x1A!c#d\x1A\r\n\x1A"},
      {"lone CRs", "!a#b\r!c#d\r\r!e#f g\r"},
      {"CR CR LF", "!a#b\r\r\n!c#d\r\r\r\n"},
      {"every byte value on its own line",
       [] {
         std::string bytes;
         // c also becomes "!", "#", CR and LF, so some of these lines fall apart or hold extra
         // markers. The comparison splits the file before and after in the same way, so this does
         // no harm.
         for (char c : allBytes()) bytes += std::string("!") + c + "#" + c + " x\r\n";
         return bytes;
       }()},
      {"no line breaks at all", repeated("!a#b c d ", 20000)},
      {"a 5 MB line", "!" + randomBytes(5 * 1024 * 1024, "ab #\xE0\xC0.", 3)},
      {"20000 lines",
       [] {
         std::string bytes;
         // Twice as many records as memory holds. The second half exists in the file alone and
         // must still survive the rewriting.
         for (int i = 0; i < 20000; ++i) {
           bytes += cp("\r\n!Ответ ") + std::to_string(i) + cp("#Вопрос ") + std::to_string(i);
         }
         return bytes;
       }()},
      {"a thousand variants", "!a" + repeated("#v", 1000)},
      {"five thousand words", "!a#" + repeated("w ", 5000)},
      {"words of 300 bytes", "!a#" + repeated(std::string(300, 'x') + " ", 20)},
      {"a question part of 20000 bytes", "!a#" + std::string(20000, 'q')},
      {"markers and hashes only", "!\r\n!\r\n#\r\n###\r\n!#\r\n#!#"},
      {"white space only", " \t\r\n\v\f \r\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", c.bytes);
    start();
    expectWithinLimits();
    // Read before the talk, since teaching raises recordCount. With a full memory nothing is
    // taught, and the file must hold the old records alone.
    const bool roomToTeach = state.recordCount < kMaxRecords;
    talkTeachReorderAndStop();
    std::string expected = c.bytes;
    if (roomToTeach) expected += "\r\n!yyqq.#zzqq.";
    // The records are compared sorted because reordering may move them. EXPECT_TRUE around the
    // comparison keeps a failure from printing megabytes of records.
    EXPECT_TRUE(sortedRecords(readFile("Baza.bzk")) == sortedRecords(expected))
        << "a record lost or changed";
    // Loads what the program itself has just written, which must again stay within the limits.
    start();
    expectWithinLimits();
    stop();
  }
}

TEST_F(BadInputTest, LongAndDamagedStopWordFile) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"2000 lines",
       [] {
         std::string bytes;
         for (int i = 0; i < 2000; ++i) bytes += "!w" + std::to_string(i) + "\r\n";
         return bytes;
       }()},
      {"long lines", repeated("!" + std::string(300, 'x') + "\r\n", 200)},
      {"one line of 100000 bytes", "!" + std::string(100000, 'y')},
      {"random bytes", randomBytes(64 * 1024, allBytes(), 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", cp("!Привет!#Привет"));
    writeFile("Iskluchenie.txt", c.bytes);
    start();
    expectWithinLimits();
    say("привет");
    // Whatever the stop words hold, a known phrase must still find its record.
    EXPECT_EQ(lastPaneLine(), " Гомбрик:   Привет!");
    expectWithinLimits();
    stop();
    EXPECT_EQ(readFile("Iskluchenie.txt"), c.bytes) << "never written";
    EXPECT_EQ(sortedRecords(readFile("Baza.bzk")), sortedRecords(cp("!Привет!#Привет")));
  }
}

TEST_F(BadInputTest, DamagedLearningPosition) {
  const std::string base = cp("!Да.#Ну\r\n!Нет.#Ага\r\n!Может.#Эх");
  // Some of these numbers do not fit an int: 2147483647 is the largest 32-bit value and 2147483648
  // is one too many. Others fit but name no record, such as -2, and the rest are not plain decimal
  // numbers.
  const char* texts[] = {
      "garbage \x01\xFF",
      "99999999999999999999999999",
      "-99999999999999999999999999",
      "2147483647",
      "2147483648",
      "-2147483648",
      "-2",
      "+",
      "-",
      "+-5",
      "--5",
      "1e9",
      "0x10",
      "\x1A",
      " \r\n\t",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(testing::utf8(text));
    // The base is written again for each text, because a round may add a record and the count
    // below starts from three.
    writeFile("Baza.bzk", base);
    writeFile("par.ini", text);
    start();
    command(kCommandLearningMode);
    // With three records the valid cursor is -1 to 2. A position taken from the file unchecked,
    // such as 2147483647, would index far outside the tables.
    EXPECT_GE(state.learningCursor, -1);
    EXPECT_LT(state.learningCursor, state.initialRecordCount);
    say("ответ");
    command(kCommandLearningMode);
    stop();
    const std::string saved = readFile("par.ini");
    // Compared as text, so stray characters around the number fail too.
    EXPECT_TRUE(saved == "-1" || saved == "0" || saved == "1" || saved == "2") << saved;
    // taughtSinceStart tells whether the answer became a fourth record.
    EXPECT_EQ(sortedRecords(readFile("Baza.bzk")).size(), 3u + (state.taughtSinceStart ? 1 : 0));
  }
  // A long run of digits, and a file of a megabyte.
  for (const std::string& text : {std::string(100000, '9'), std::string(1 << 20, '\0')}) {
    writeFile("par.ini", text);
    start();
    command(kCommandLearningMode);
    EXPECT_GE(state.learningCursor, -1);
    // The base is still the one the last round left, with or without a taught record, so the bound
    // comes from initialRecordCount and not from a fixed 3.
    EXPECT_LT(state.learningCursor, state.initialRecordCount);
    stop();
  }
}

TEST_F(BadInputTest, HostilePhrasesAreTaughtAsOneRecordEach) {
  std::string controls;
  // Starts at 1 because NUL has a case of its own.
  for (int b = 1; b < 0x20; ++b) controls.push_back(static_cast<char>(b));
  controls += "\x7F";
  struct Case {
    const char* what;
    std::string utf8Phrase;
  } cases[] = {
      {"100000 characters", repeated("я", 100000)},
      {"100000 characters with blanks", repeated("ab ", 34000)},
      {"500 words", repeated("слово ", 500)},
      {"words of 300 bytes", repeated(std::string(300, 'w') + " ", 12)},
      {"control characters", controls + " a" + controls + " b\r\nc\nd"},
      {"a NUL inside", std::string("до\0после", 14)},
      {"outside Windows-1251", "😀 日本語 ∑ 𝄞 \xF0\x9F\x98"},
      {"malformed UTF-8", "\xC0\x80 \xED\xA0\x80 \xFF\xFE"},
      {"blanks only", "      "},
      {"punctuation only", "?!.,#"},
      {"hashes", "###a#b# #"},
      {"a leading full stop and 5000 bytes", "." + std::string(5000, 'z')},
      {"a leading underscore", "_" + repeated("ы", 4000)},
  };
  const std::string base = cp("\r\n!Привет!#Привет\r\n!Да.#Ну");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", base);
    start();
    // The phrase as a question, then as the answer to a question.
    say(c.utf8Phrase);
    expectWithinLimits();
    // A phrase without a match leaves a request pending. Answering it teaches the phrase as a
    // question and clears the request, so that the next phrase is a question again.
    if (state.awaitingAnswer == 1) say("ответ на это");
    say("вопрос без ответа");
    // Without a pending request the phrase below would be taken as a question and its use as an
    // answer would go untested.
    ASSERT_EQ(state.awaitingAnswer, 1);
    say(c.utf8Phrase);
    expectWithinLimits();
    say(c.utf8Phrase);  // and once more, whatever it now means
    expectWithinLimits();
    // How many records arise depends on what the phrase matches, so the number is measured here,
    // before the next start counts the base afresh.
    const int taught = state.recordCount - state.initialRecordCount;
    EXPECT_GE(taught, 1);
    stop();

    start();
    expectWithinLimits();
    EXPECT_EQ(state.recordCount, 2 + taught) << "each teaching is one record, read back as one";
    stop();
    const std::vector<std::string> records = sortedRecords(readFile("Baza.bzk"));
    // The two original records must remain byte for byte. binary_search needs the sorted order
    // that sortedRecords gives.
    for (const std::string& record : sortedRecords(base)) {
      EXPECT_TRUE(std::binary_search(records.begin(), records.end(), record));
    }
  }
}

}  // namespace
}  // namespace zorvan
