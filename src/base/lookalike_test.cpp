/*
 * Runs tables of words through the lookalike form, the one-typo comparison and the stemmer,
 * passing each UTF-8 literal through cp first because the code under test takes one byte as one
 * letter.
 */
#include "base/lookalike.h"

#include <gtest/gtest.h>

#include "base/russian_stem.h"
#include "testing/folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

TEST(Lookalike, FormsLeaveOutSmileysAndReadYoAsYe) {
  struct Case {
    const char* word;
    const char* form;
  };
  // Marks go only from the end, so the hyphen inside "что-то" and the bracket opening "(привет"
  // stay.
  static const Case kCases[] = {
      {"привет)", "привет"},
      {"привет))))", "привет"},
      {"привет:)", "привет"},
      {"жираф(", "жираф"},
      {"да;-)", "да"},
      {"ок=)", "ок"},
      {":)", ""},
      {"ёлка", "елка"},
      {"OK", "ok"},
      {"что-то", "что-то"},
      {"(привет", "(привет"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(utf8(lookalikeForm(cp(c.word))), c.form);
  }
}

TEST(Lookalike, OneTypoInWordsOfFiveLettersOrMore) {
  struct Case {
    const char* a;
    const char* b;
    bool like;
  };
  // "салон" and "слон" are one letter apart but fail, as 4 letters is under the minimum of 5.
  // "пирвет" first differs at index 1, a swap of neighbours; "ипрвет" moves a letter two places.
  static const Case kCases[] = {
      {"привет", "прифет", true},  {"привет", "приет", true},   {"привет", "приввет", true},
      {"привет", "пирвет", true},  {"привет", "привте", true},  {"привет", "рпивет", true},
      {"привет", "привет", false}, {"привет", "превед", false}, {"привет", "приветик", false},
      {"привет", "ипрвет", false}, {"жираф", "жирфа", true},    {"жираф", "жира", false},
      {"слон", "слоны", false},    {"салон", "слон", false},    {"кошка", "кошки", true},
      {"abcde", "abcdf", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(withinOneTypo(cp(c.a), cp(c.b)), c.like);
    // Lengths one apart take a different branch for each argument order, so both are tried.
    EXPECT_EQ(withinOneTypo(cp(c.b), cp(c.a)), c.like);
  }
}

TEST(Lookalike, WordFormsShareTheirStem) {
  struct Case {
    const char* word;
    const char* stem;
  };
  // "ёлки" must give "елк": the near-miss index expects a stem to begin its form, where "ё" is
  // already "е".
  static const Case kCases[] = {
      {"жираф", "жираф"},
      {"жирафа", "жираф"},
      {"жирафу", "жираф"},
      {"жирафами", "жираф"},
      {"книга", "книг"},
      {"книгу", "книг"},
      {"интересные", "интересн"},
      {"интересная", "интересн"},
      {"ёлки", "елк"},
      {"hello", "hello"},
      {"12", "12"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(utf8(russianStem(cp(c.word))), c.stem);
  }
}

}  // namespace
}  // namespace zorvan
