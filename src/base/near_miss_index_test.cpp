// The second look's index against the plain way: every word the word index
// knows, compared with the phrase's word by the rule of likeness itself.
#include "base/near_miss_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/lookalike.h"
#include "base/russian_stem.h"

namespace zorvan {
namespace {

// The words the index takes in, with their forms and stems worked out once.
struct PlainWord {
  WordId key;
  std::string form;
  std::string stem;
};

std::vector<PlainWord> plainWords(const WordIndex& words) {
  std::vector<PlainWord> out;
  for (std::size_t id = 0; id < words.wordCount(); ++id) {
    const auto key = static_cast<WordId>(id);
    if (words.keyOf(key) != key) continue;
    std::string form = lookalikeForm(words.text(key));
    if (form.empty()) continue;
    std::string stem = russianStem(form);
    out.push_back({key, std::move(form), std::move(stem)});
  }
  return out;
}

// Every key whose word is like the word of this form: the rule of
// NearMissIndex::findLike, word by word.
std::vector<WordId> likeByThePlainWay(const std::vector<PlainWord>& words, std::string_view form) {
  const std::string stem = russianStem(form);
  std::vector<WordId> keys;
  for (const PlainWord& w : words) {
    if (w.form == form || w.stem == stem || withinOneTypo(form, w.form)) keys.push_back(w.key);
  }
  return keys;
}

std::vector<WordId> likeByTheIndex(const NearMissIndex& index, const WordIndex& words,
                                   std::string_view form) {
  std::vector<WordId> keys;
  index.findLike(words, form, russianStem(form), &keys);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

class NearMissIndexTest : public ::testing::Test {
 protected:
  std::mt19937 random;

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  // Words of a few letters, so that many begin, end or are spelt alike:
  // Cyrillic with "ё", Latin of both cases, digits, smiley marks (at the
  // end they are left out of the form), zero bytes and bytes of no letter.
  std::string word() {
    static const std::string kLetters =
        std::string(
            "\xE0\xE1\xE2\xE5\xB8\xEE\xF0\xF2\xFF\xEA\xE8\xEC\xED\xF1\xF3"  // а б в е ё о р т я к и
                                                                            // м н с у
            "aAbBxX19)(:;-=\x01\xAF\x80",
            32) +
        std::string(1, '\0');
    std::string w;
    const int letters = below(4) == 0 ? below(20) : 4 + below(6);
    for (int i = 0; i < letters; ++i) {
      w += kLetters[static_cast<std::size_t>(below(static_cast<int>(kLetters.size())))];
    }
    return w;
  }

  // A word the index may hold, changed as people mistype.
  std::string nearWord(const std::vector<std::string>& held) {
    std::string w = held[static_cast<std::size_t>(below(static_cast<int>(held.size())))];
    const std::string other = word() + "x";
    const std::size_t at =
        w.empty() ? 0 : static_cast<std::size_t>(below(static_cast<int>(w.size())));
    switch (below(6)) {
      case 0:
        if (!w.empty()) w[at] = other[0];
        break;
      case 1:
        if (!w.empty()) w.erase(at, 1);
        break;
      case 2:
        w.insert(at, 1, other[0]);
        break;
      case 3:
        if (at + 1 < w.size()) std::swap(w[at], w[at + 1]);
        break;
      case 4:
        w += ")";
        break;
      default:
        break;  // the word itself
    }
    return w;
  }

  // Adds records of random words up to record `records`, from `first`.
  void addRecords(WordIndex* index, int first, int records, std::vector<std::string>* held) {
    for (int i = first; i < records; ++i) {
      index->startRecord(i);
      for (int v = 1 + below(3); v > 0; --v) {
        index->startVariant();
        for (int w = 1 + below(5); w > 0; --w) {
          held->push_back(word());
          index->addWord(held->back());
        }
      }
    }
    index->updatePlaces();
  }

  void expectLikeThePlainWay(const NearMissIndex& index, const WordIndex& words,
                             const std::vector<std::string>& held, int phrases) {
    const std::vector<PlainWord> plain = plainWords(words);
    for (int p = 0; p < phrases; ++p) {
      const std::string form = lookalikeForm(below(3) == 0 ? word() : nearWord(held));
      if (form.empty()) continue;
      ASSERT_EQ(likeByTheIndex(index, words, form), likeByThePlainWay(plain, form))
          << "form of " << form.size() << " bytes: " << ::testing::PrintToString(form);
    }
  }
};

TEST_F(NearMissIndexTest, FindsWhatThePlainWayFinds) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    WordIndex words;
    NearMissIndex index;
    std::vector<std::string> held;
    // Taken in at once, then a few words at a time, as teaching adds them,
    // then many at once again.
    int records = 0;
    for (const int added : {200, 1, 3, 20, 300}) {
      addRecords(&words, records, records + added, &held);
      records += added;
      index.update(words);
      EXPECT_TRUE(index.upToDate(words));
      expectLikeThePlainWay(index, words, held, 60);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(NearMissIndexTest, ALargeIndexAndAWordIndexMadeAfresh) {
  // Enough words that the entries are dealt into piles of piles, and sorted
  // on two threads.
  random.seed(7);
  WordIndex words;
  NearMissIndex index;
  std::vector<std::string> held;
  addRecords(&words, 0, 15000, &held);
  ASSERT_GT(words.wordCount(), 70000u);
  index.update(words);
  expectLikeThePlainWay(index, words, held, 300);
  if (HasFatalFailure()) return;

  // Fewer words than were taken in: the index starts again.
  WordIndex fresh;
  held.clear();
  addRecords(&fresh, 0, 30, &held);
  ASSERT_LT(fresh.wordCount(), words.wordCount());
  index.update(fresh);
  EXPECT_TRUE(index.upToDate(fresh));
  expectLikeThePlainWay(index, fresh, held, 100);
}

}  // namespace
}  // namespace zorvan
