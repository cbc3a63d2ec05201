/*
 * Checks the remembering of short words and the batch path into the word index. The words are
 * chosen to be easily confused, and two of them are a byte too long to be remembered. One test
 * compares their keys directly; the other builds the same random records twice, through batches
 * and variant by variant, and expects equal indexes.
 */
#include "base/record_batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zorvan {
namespace {

// Short words that differ only in a zero byte, their length, Latin case or
// one byte at either end, and words just past the short ones.
const std::vector<std::string> kAlikeWords = {"",
                                              std::string(1, '\0'),
                                              "a",
                                              std::string("a\0", 2),
                                              "A",
                                              "ab",
                                              "ba",
                                              "abcdefg",
                                              "abcdefG",
                                              "bbcdefg",
                                              "abcdefgh",
                                              "abcdefgi",
                                              "\xE0\xE1",
                                              "\xE0\xE1\xB8",
                                              "\xFF\xFF\xFF\xFF\xFF\xFF\xFF"};

// Sorting and dropping repeats must leave the count unchanged: two words sharing a key would make
// distinct shorter than keys, and one would then be given the other's id.
TEST(RecordBatchesTest, ShortWordsHaveKeysOfTheirOwn) {
  std::vector<std::uint64_t> keys;
  for (const std::string& word : kAlikeWords) {
    const HeldWord held = HeldWord::of(word);
    if (!RecentWords::isShort(held)) continue;
    keys.push_back(RecentWords::keyOf(held));
  }
  std::vector<std::uint64_t> distinct = keys;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(distinct.size(), keys.size());
  EXPECT_EQ(keys.size(), kAlikeWords.size() - 2) << "only the two 8-byte words are not short";
}

// The seed is fixed, so each run builds the same 640 records, 16 to a batch.
TEST(RecordBatchesTest, BatchesIndexAsVariantsAddedOneByOne) {
  // Batches of random records of those words, indexed by one indexer
  // (which remembers words from batch to batch), against the same variants
  // added one by one.
  std::mt19937 random(5);
  WordIndex batched;
  WordIndex oneByOne;
  // One indexer serves all the batches, so ids remembered in an early batch are used again in
  // later ones.
  BatchIndexer indexer(&batched);
  int record = 0;
  for (int b = 0; b < 40; ++b) {
    RecordBatch batch;
    batch.firstRecord = record;
    for (int r = 0; r < 16; ++r, ++record) {
      const int variants = 1 + static_cast<int>(random() % 4);
      batch.recordVariants.push_back(static_cast<std::uint8_t>(variants));
      oneByOne.startRecord(record);
      for (int v = 0; v < variants; ++v) {
        // One to six words drawn from only 15, so words repeat within variants and batches, and
        // the postings' counts are tested too.
        std::vector<HeldWord> words(1 + random() % 6);
        for (HeldWord& word : words)
          word = HeldWord::of(kAlikeWords[random() % kAlikeWords.size()]);
        batch.variantSizes.push_back(static_cast<std::uint8_t>(words.size()));
        batch.words.insert(batch.words.end(), words.begin(), words.end());
        oneByOne.addVariant(words);
      }
    }
    indexer.add(batch);
  }
  // Both indexes get the same call before they are compared, so neither is behind the other.
  batched.updatePlaces();
  oneByOne.updatePlaces();
  EXPECT_TRUE(batched == oneByOne);
  for (const std::string& word : kAlikeWords) {
    // Each index is asked for its own key of the word, so the postings are compared by text and
    // not by id.
    const auto got = batched.postingsOf(batched.findKey(word));
    const auto want = oneByOne.postingsOf(oneByOne.findKey(word));
    EXPECT_EQ(std::vector<Posting>(got.begin(), got.end()),
              std::vector<Posting>(want.begin(), want.end()))
        << word;
  }
}

}  // namespace
}  // namespace zorvan
