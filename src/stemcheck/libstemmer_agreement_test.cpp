// Our Russian stemmer against Debian's libstemmer, word for word, on every
// word of a whole dictionary (hunspell-ru's word list): the two must agree
// on all of them.
#include <gtest/gtest.h>
#include <libstemmer.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/normalise.h"
#include "base/russian_stem.h"
#include "text/cp1251.h"

#ifndef ZORVAN_RUSSIAN_WORD_LIST
#define ZORVAN_RUSSIAN_WORD_LIST "/usr/share/hunspell/ru_RU.dic"
#endif

namespace zorvan {
namespace {

// The words of a hunspell .dic file (UTF-8): its first line is a count, each
// other line a word, then "/" and its affix flags. Each comes back in
// Windows-1251, small letters, as a normalised word would be.
std::vector<std::string> dictionaryWords(const char* path) {
  std::ifstream file(path);
  std::vector<std::string> words;
  std::string line;
  std::getline(file, line);
  while (std::getline(file, line)) {
    const std::string utf8 = line.substr(0, line.find('/'));
    if (utf8.empty()) continue;
    const std::string word = utf8ToCp1251(utf8);
    // A word with a character the code page lacks cannot reach the bot.
    if (word.find('?') != std::string::npos) continue;
    std::string lowered = word;
    normaliseWord(&lowered);
    if (lowered.size() != word.size()) continue;  // held a cutting character
    words.push_back(lowered);
  }
  return words;
}

class LibstemmerAgreement : public testing::Test {
 protected:
  void SetUp() override { stemmer_ = sb_stemmer_new("russian", "UTF_8"); }
  void TearDown() override { sb_stemmer_delete(stemmer_); }

  std::string libstemmerStem(const std::string& cp1251Word) {
    const std::string utf8 = cp1251ToUtf8(cp1251Word);
    const sb_symbol* stem = sb_stemmer_stem(
        stemmer_, reinterpret_cast<const sb_symbol*>(utf8.data()), static_cast<int>(utf8.size()));
    const std::string stemUtf8(reinterpret_cast<const char*>(stem),
                               static_cast<std::size_t>(sb_stemmer_length(stemmer_)));
    return utf8ToCp1251(stemUtf8);
  }

  sb_stemmer* stemmer_ = nullptr;
};

TEST_F(LibstemmerAgreement, EveryWordOfTheDictionaryGetsTheSameStem) {
  ASSERT_NE(stemmer_, nullptr);
  const std::vector<std::string> words = dictionaryWords(ZORVAN_RUSSIAN_WORD_LIST);
  ASSERT_GT(words.size(), 100000u) << "the word list " << ZORVAN_RUSSIAN_WORD_LIST;
  std::size_t differ = 0;
  for (const std::string& word : words) {
    const std::string ours = russianStem(word);
    const std::string theirs = libstemmerStem(word);
    if (ours != theirs && ++differ <= 20) {
      ADD_FAILURE() << cp1251ToUtf8(word) << ": ours " << cp1251ToUtf8(ours) << ", libstemmer "
                    << cp1251ToUtf8(theirs);
    }
  }
  EXPECT_EQ(differ, 0u) << "of " << words.size() << " words";
}

// The dictionary holds base forms; the endings it rarely shows are checked
// on forms made from them: every word with each ending of the algorithm's
// groups added.
TEST_F(LibstemmerAgreement, InflectedFormsGetTheSameStem) {
  const std::vector<std::string> words = dictionaryWords(ZORVAN_RUSSIAN_WORD_LIST);
  static const char* const kEndings[] = {
      "вшись",   "ившись", "ывши", "ся",  "сь",  "ейшая", "ейше", "нного", "ующий",
      "ившийся", "уйте",   "ейте", "ило", "ыть", "иями",  "ией",  "иях",   "ость",
      "остью",   "ённый",  "ёшь",  "ь",   "нн",  "ами",   "ею"};
  std::size_t differ = 0;
  std::size_t tried = 0;
  for (std::size_t i = 0; i < words.size(); i += 7) {
    for (const char* ending : kEndings) {
      const std::string word = words[i] + utf8ToCp1251(ending);
      ++tried;
      const std::string ours = russianStem(word);
      const std::string theirs = libstemmerStem(word);
      if (ours != theirs && ++differ <= 20) {
        ADD_FAILURE() << cp1251ToUtf8(word) << ": ours " << cp1251ToUtf8(ours) << ", libstemmer "
                      << cp1251ToUtf8(theirs);
      }
    }
  }
  EXPECT_EQ(differ, 0u) << "of " << tried << " forms";
}

}  // namespace
}  // namespace zorvan
