#include "base/word_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zorvan {
namespace {

using Records = std::vector<std::vector<std::vector<std::string>>>;

void addRecords(WordIndex* index, int firstRecord, const Records& records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    index->startRecord(firstRecord + static_cast<int>(i));
    for (const auto& variant : records[i]) {
      index->startVariant();
      for (const std::string& word : variant) index->addWord(word);
    }
  }
  index->updatePlaces();
}

Records readBack(const WordIndex& index) {
  Records out(index.size());
  for (std::size_t i = 0; i < index.size(); ++i) {
    for (std::size_t v = 0; v < index[i].size(); ++v) {
      out[i].emplace_back();
      for (std::size_t w = 0; w < index[i][v].size(); ++w) out[i][v].emplace_back(index[i][v][w]);
    }
  }
  return out;
}

// The places of a word, once per occurrence.
std::vector<Place> places(const WordIndex& index, std::string_view word) {
  std::vector<Place> out;
  for (const Posting posting : index.postingsOf(index.findKey(word))) {
    out.insert(out.end(), static_cast<std::size_t>(timesOf(posting)), placeIn(posting));
  }
  return out;
}

// A word's postings as they are held: places, times and word counts.
std::vector<Posting> postings(const WordIndex& index, std::string_view word) {
  const std::span<const Posting> held = index.postingsOf(index.findKey(word));
  return std::vector<Posting>(held.begin(), held.end());
}

TEST(WordIndexTest, KeepsSpellingsAndKeysWordsEqualApartFromLatinCase) {
  WordIndex index;
  // "\xAF" and "\xBF" are the capital and small Ї: never folded.
  const Records records = {{{"OK", "ok", ""}, {"Ok", "\xAF"}}, {}, {{"\xBF", "", "ok"}}};
  addRecords(&index, 0, records);
  EXPECT_EQ(readBack(index), records) << "every word reads back as it was added";
  EXPECT_EQ(index.occurrenceCount(), 8u);

  EXPECT_EQ(index.findKey("oK"), index.findKey("OK"));
  EXPECT_NE(index.findKey("\xAF"), index.findKey("\xBF"));
  EXPECT_EQ(index.findKey("okay"), kNoWord);
  EXPECT_EQ(index.findKey("o"), kNoWord);
  // Once per occurrence, in order.
  EXPECT_EQ(places(index, "OK"),
            (std::vector<Place>{placeOf(0, 0), placeOf(0, 0), placeOf(0, 1), placeOf(2, 0)}));
  EXPECT_EQ(places(index, ""), (std::vector<Place>{placeOf(0, 0), placeOf(2, 0)}));
  EXPECT_EQ(places(index, "\xAF"), (std::vector<Place>{placeOf(0, 1)}));
  EXPECT_EQ(recordOf(placeOf(9999, 19)), 9999);
  EXPECT_EQ(variantOf(placeOf(9999, 19)), 19);
}

TEST(WordIndexTest, ManyWordsAllFoundAfterTheTableGrows) {
  // 20000 words of 20 to a record, one to a variant (a variant holds at most 31).
  WordIndex index;
  for (int n = 0; n < 20000; ++n) {
    if (n % 20 == 0) index.startRecord(n / 20);
    index.startVariant();
    index.addWord("W" + std::to_string(n));
  }
  EXPECT_EQ(places(index, "w0"), std::vector<Place>{}) << "not yet brought up to date";
  index.updatePlaces();
  EXPECT_EQ(index.wordCount(), 2u * 20000u) << "each spelling, and its Latin-folded key";
  for (int n = 0; n < 20000; ++n) {
    const std::string word = "w" + std::to_string(n);
    ASSERT_EQ(places(index, word), (std::vector<Place>{placeOf(n / 20, n % 20)})) << word;
  }
}

TEST(WordIndexTest, RecordsDroppedAndAddedAgainGiveTheIndexOfAFreshBuild) {
  const Records first = {{{"a", "b"}}, {{"b", "C"}, {"c"}}, {{"a"}}};
  const Records second = {{{"c", "d"}}, {{"A"}}};
  WordIndex index;
  addRecords(&index, 0, first);
  index.dropRecordsFrom(1);
  addRecords(&index, 1, second);

  WordIndex fresh;
  addRecords(&fresh, 0, {first[0], second[0], second[1]});
  EXPECT_EQ(readBack(index), readBack(fresh));
  EXPECT_TRUE(index == fresh) << "equal whatever the ids";
  for (const char* word : {"a", "b", "c", "d"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(places(index, word), places(fresh, word));
  }
  EXPECT_FALSE(index == WordIndex());

  // Starting an earlier record drops it and everything after it; starting a
  // later one adds empty records in between.
  index.startRecord(1);
  index.startVariant();
  index.addWord("z");
  index.updatePlaces();
  EXPECT_EQ(readBack(index), (Records{first[0], {{"z"}}}));
  EXPECT_EQ(places(index, "z"), std::vector<Place>{placeOf(1, 0)});
  EXPECT_EQ(places(index, "c"), std::vector<Place>{});
  index.startRecord(4);
  EXPECT_EQ(index.size(), 5u);
  EXPECT_EQ(index[3].size(), 0u);
}

TEST(WordIndexTest, PlacesBroughtUpToDateBitByBitAreThoseOfOneGo) {
  // Empty records and empty variants between the words, and an update in the
  // middle of a record.
  const Records records = {{{"a", "b"}, {}, {"a"}}, {}, {}, {{}, {"b", "b", "a"}}, {{"c"}}};
  WordIndex inOneGo;
  addRecords(&inOneGo, 0, records);
  WordIndex bitByBit;
  for (std::size_t i = 0; i < records.size(); ++i) {
    bitByBit.startRecord(static_cast<int>(i));
    for (const auto& variant : records[i]) {
      bitByBit.startVariant();
      for (const std::string& word : variant) {
        bitByBit.addWord(word);
        bitByBit.updatePlaces();
      }
    }
  }
  for (const char* word : {"a", "b", "c"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(places(bitByBit, word), places(inOneGo, word));
    // The variant's word count too, though its postings were made before
    // its last words were added.
    EXPECT_EQ(postings(bitByBit, word), postings(inOneGo, word));
  }
  // One posting per variant: "b" twice in record 3's second variant of 3 words.
  EXPECT_EQ(inOneGo.postingsOf(inOneGo.findKey("b")).back(), postingOf(placeOf(3, 1), 2, 3));
  EXPECT_EQ(places(inOneGo, "b"),
            (std::vector<Place>{placeOf(0, 0), placeOf(3, 1), placeOf(3, 1)}));
}

// Indexes records in one go and record by record: the same words read back
// and the same postings for each of these words.
void expectOneGoAsRecordByRecord(const Records& records, const std::vector<std::string>& words) {
  WordIndex inOneGo;
  addRecords(&inOneGo, 0, records);
  ASSERT_GT(inOneGo.occurrenceCount(), std::size_t{1} << 18) << "placed on two threads";
  WordIndex recordByRecord;
  for (std::size_t i = 0; i < records.size(); ++i) {
    addRecords(&recordByRecord, static_cast<int>(i), {records[i]});
  }
  EXPECT_EQ(readBack(inOneGo), records);
  EXPECT_EQ(readBack(recordByRecord), records);
  for (const std::string& word : words) {
    ASSERT_EQ(postings(inOneGo, word), postings(recordByRecord, word)) << word;
  }
}

TEST(WordIndexTest, AWholeBaseIndexedInOneGoIsIndexedAsRecordByRecord) {
  // Enough words for the postings to be made on two threads: random words
  // of a small vocabulary (with Latin capitals), repeated within variants.
  std::mt19937 random(8);
  Records records(6000);
  for (auto& record : records) {
    record.resize(1 + random() % 20);
    for (auto& variant : record) {
      variant.resize(1 + random() % 20);
      for (std::string& word : variant) {
        word = (random() % 7 == 0 ? "W" : "w") + std::to_string(random() % 700);
      }
    }
  }
  std::vector<std::string> words;
  for (int n = 0; n < 700; ++n) words.push_back("w" + std::to_string(n));
  expectOneGoAsRecordByRecord(records, words);
}

// Word ids take two bytes until there are 65536 spellings: a base with more
// holds its earlier words and the later ones alike, also once records are
// dropped and added again.
TEST(WordIndexTest, MoreThanSixtyFiveThousandSpellings) {
  std::mt19937 random(9);
  Records records(4000);
  int next = 0;
  for (auto& record : records) {
    record.resize(20);
    for (auto& variant : record) {
      variant.resize(4);
      // New words until 80000 are known, then words seen before; a repeat
      // now and then.
      for (std::string& word : variant) {
        const int n = next < 80000 ? next++ : static_cast<int>(random() % 80000);
        word = "w" + std::to_string(random() % 10 == 0 ? n / 2 : n);
      }
    }
  }
  const std::vector<std::string> words = {"w0",     "w1",     "w40000", "w65535",
                                          "w65536", "w65537", "w79999"};
  expectOneGoAsRecordByRecord(records, words);

  WordIndex index;
  addRecords(&index, 0, records);
  index.dropRecordsFrom(100);
  EXPECT_EQ(index.size(), 100u);
  const Records rest(records.begin() + 100, records.end());
  addRecords(&index, 100, rest);
  EXPECT_EQ(readBack(index), records);
  WordIndex fresh;
  addRecords(&fresh, 0, records);
  for (const std::string& word : words) {
    EXPECT_EQ(postings(index, word), postings(fresh, word)) << word;
  }
}

// What byLengthOf must give: the postings with the longest variants first,
// in place order within each length; nothing for a short list or one of a
// single length.
void expectSortedByLength(const WordIndex& index, std::string_view word) {
  SCOPED_TRACE(std::string(word));
  const WordId key = index.findKey(word);
  const std::span<const Posting> held = index.postingsOf(key);
  std::vector<Posting> expected(held.begin(), held.end());
  std::stable_sort(expected.begin(), expected.end(),
                   [](Posting a, Posting b) { return wordsOf(a) > wordsOf(b); });
  const bool oneLength = expected.empty() || wordsOf(expected.front()) == wordsOf(expected.back());
  const PostingsByLength* byLength = index.byLengthOf(key);
  if (held.size() < WordIndex::kByLengthPostings || oneLength) {
    EXPECT_EQ(byLength, nullptr);
    return;
  }
  ASSERT_NE(byLength, nullptr);
  std::vector<Posting> got;
  for (int words = kMaxVariantWordsHeld; words >= 1; --words) {
    const std::span<const Posting> level = byLength->withWords(words);
    for (const Posting posting : level) EXPECT_EQ(wordsOf(posting), words);
    got.insert(got.end(), level.begin(), level.end());
  }
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i], expected[i]) << "posting " << i;
  }
  EXPECT_EQ(byLength->mostWords(), wordsOf(expected.front()));
}

// Records of 1 to 5 variants of 1 to 6 words from a small vocabulary, so
// that its first words are in thousands of variants of every length.
Records recordsOfFewWords(std::mt19937* random, int count, const std::vector<std::string>& words) {
  Records records(static_cast<std::size_t>(count));
  for (auto& record : records) {
    record.resize(1 + (*random)() % 5);
    for (auto& variant : record) {
      variant.resize(1 + (*random)() % 6);
      for (auto& word : variant) {
        word = words[std::min({(*random)() % 40, (*random)() % 40, (*random)() % 40})];
      }
    }
  }
  return records;
}

TEST(WordIndexTest, ManyPostingsAreAlsoHeldLongestFirstThroughEveryChange) {
  std::mt19937 random(7);
  std::vector<std::string> words;
  for (int w = 0; w < 40; ++w) words.push_back("w" + std::to_string(w));
  WordIndex index;
  // A whole base in one go, then records dropped and added back a few at a
  // time (with other words), then many at once, then one word at a time.
  Records records = recordsOfFewWords(&random, 5000, words);
  addRecords(&index, 0, records);
  for (const std::string& word : words) expectSortedByLength(index, word);
  ASSERT_NE(index.byLengthOf(index.findKey("w0")), nullptr) << "the fixture has a sorted word";

  for (int round = 0; round < 3; ++round) {
    const int from = static_cast<int>(index.size()) - 1 - static_cast<int>(random() % 4);
    index.dropRecordsFrom(from);
    for (const std::string& word : words) expectSortedByLength(index, word);
    addRecords(&index, from, recordsOfFewWords(&random, 3, words));
    for (const std::string& word : words) expectSortedByLength(index, word);
  }
  index.dropRecordsFrom(1000);
  index.updatePlaces();
  for (const std::string& word : words) expectSortedByLength(index, word);
  index.startRecord(1000);
  for (int v = 0; v < 6; ++v) {
    index.startVariant();
    index.addWord("w0");
    index.updatePlaces();
    index.addWord("w1");
    index.updatePlaces();
  }
  for (const std::string& word : words) expectSortedByLength(index, word);
}

}  // namespace
}  // namespace zorvan
