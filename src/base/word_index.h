// The words of every question variant of every record, held compactly, and
// the index that lets matching visit only the variants sharing a word with
// the phrase.
//
// Each distinct word is held once and known by an integer id; a variant holds
// ids. Matching treats words that differ only in the case of Latin letters as
// equal, so every word also has a key: the id of its spelling with the Latin
// capitals A to Z folded (the word's own id when it has none). For each key
// the index lists the places (record and variant) holding a word with that
// key, in the order they were added, each with how many times the variant
// holds it: one posting per variant, however often the word is repeated.
//
// Records are added in increasing order, variant by variant and word by word;
// records can be dropped from the end and added again.
//
// The lists of keys with many postings are also held sorted by their
// variants' word counts, so that matching can take the longest variants first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/held_word.h"
#include "base/posting.h"
#include "base/postings_by_length.h"
#include "base/unzeroed_allocator.h"
#include "base/word_column.h"

namespace zorvan {

inline constexpr WordId kNoWord = UINT32_MAX;

class WordIndex {
 public:
  // The words of one variant, read as words[w].
  class Variant {
   public:
    Variant(const WordIndex* index, WordColumn::Slice ids, std::size_t wordCount)
        : index_(index), ids_(ids), count_(wordCount) {}
    std::string_view operator[](std::size_t w) const { return index_->text(ids_[w]); }
    std::size_t size() const { return count_; }
    // Calls visit with each of the first count words (at most size()), for
    // loops over many variants: the ids are read as held, without a step
    // for their width at each word.
    template <typename Visit>
    void forEachWord(std::size_t count, Visit&& visit) const {
      const std::size_t words = count < count_ ? count : count_;
      const Known* const known = index_->known_.data();
      ids_.visit([&](auto ids) {
        for (std::size_t w = 0; w < words; ++w) visit(known[ids[w]].text.view());
      });
    }

   private:
    const WordIndex* index_;
    WordColumn::Slice ids_;
    std::size_t count_;
  };

  // The variants of one record, read as variants[v][w].
  class Record {
   public:
    Record(const WordIndex* index, std::size_t firstVariant, std::size_t variantCount)
        : index_(index), first_(firstVariant), count_(variantCount) {}
    Variant operator[](std::size_t v) const { return index_->variant(first_ + v); }
    std::size_t size() const { return count_; }

   private:
    const WordIndex* index_;
    std::size_t first_;
    std::size_t count_;
  };

  // Reading: index[i][v][w] is word w of variant v of record i. The views
  // stay valid until the next change to the index.
  Record operator[](std::size_t record) const;
  // Records held.
  std::size_t size() const { return recordStarts_.size(); }

  // Building. startRecord(i) drops record i and every later one if they are
  // held, adds empty records up to i, and begins record i; startVariant begins
  // its next variant and addWord adds a word (stored as given, cut to
  // kMaxHeldWordBytes) to it.
  void startRecord(int record);
  void startVariant();
  void addWord(std::string_view word);
  // Begins the record's next variant with these words, as startVariant and
  // addWord for each would; faster, as the words are looked up together.
  void addVariant(std::span<const HeldWord> words);
  // The two steps of that, for many variants at once: gives the ids of
  // these words (with their hashOf), in order, adding those not yet known;
  // then begins the record's next variant with words so looked up.
  void lookUp(std::span<const HeldWord> words, std::span<const std::uint32_t> hashes, WordId* ids);
  void addVariantOf(std::span<const WordId> ids);
  // The hash by which a word is looked up: words equal apart from the case
  // of Latin letters have the same.
  static std::uint32_t hashOf(const HeldWord& word) { return foldedHash(foldedWord(word)); }
  // Gives room for about this many more words, variants and records in one
  // go, so that a whole base is not copied as the tables grow.
  void reserve(std::size_t words, std::size_t variants, std::size_t records);
  // Drops record i and every later one; their words stay known.
  void dropRecordsFrom(int record);
  // Brings the places up to date with the words added since the last call.
  // Done in one go, a whole base is indexed faster than word by word.
  void updatePlaces();

  // Matching.
  // The key of the words equal to word when Latin case is ignored, or kNoWord
  // when no variant ever held such a word.
  WordId findKey(std::string_view word) const;
  // Every place holding a word of this key with the times it holds it and
  // its variant's word count, records in increasing order: the words added
  // up to the last updatePlaces.
  std::span<const Posting> postingsOf(WordId key) const {
    if (key >= known_.size()) return {};
    const Known& entry = known_[key];
    return std::span<const Posting>(postings_.data() + entry.begin, entry.end - entry.begin);
  }

  // The same postings with the longest variants first, for keys with many
  // postings (at least kByLengthPostings) of variants of more than one word
  // count; nullptr for others. Up to date with postingsOf.
  const PostingsByLength* byLengthOf(WordId key) const {
    const auto held = byLength_.find(key);
    return held == byLength_.end() ? nullptr : &held->second;
  }
  static constexpr std::size_t kByLengthPostings = 2048;

  // The key of a word: the id of its spelling with Latin capitals folded.
  WordId keyOf(WordId id) const { return keys_[id]; }
  std::string_view text(WordId id) const { return known_[id].text.view(); }
  // Distinct words known, every spelling counted.
  std::size_t wordCount() const { return known_.size(); }
  // Word occurrences held in all variants.
  std::size_t occurrenceCount() const { return words_.size(); }
  // Bytes of memory the index has reserved, for measurements.
  std::size_t bytesHeld() const;

  // Two indexes are equal when they hold the same words in the same records
  // and variants, whatever their ids.
  friend bool operator==(const WordIndex& a, const WordIndex& b);

 private:
  Variant variant(std::size_t globalVariant) const;
  struct Bucket {
    std::uint32_t hash;
    WordId id;  // kNoWord: empty
  };

  // A known word: its text and, used when it is a key, where its postings
  // are: postings_[begin, end), with room up to limit.
  struct Known {
    HeldWord text;
    std::uint32_t begin;
    std::uint32_t end;
    std::uint32_t limit;
  };

  WordId intern(const HeldWord& word);
  WordId intern(const HeldWord& word, const HeldWord& folded, std::uint32_t hash);
  void count(WordId id);
  WordId insert(const HeldWord& word, std::uint32_t hash, WordId key);
  void grow();
  // Adds a posting of one word at place, in a variant of this many words.
  void place(WordId key, Place place, int words);
  // Adds the postings of the words not yet indexed of the variants from
  // firstVariant (of record) to endVariant, in order.
  void placeForward(std::size_t firstVariant, std::size_t record, std::size_t endVariant);
  // The same, the second half on another thread; false, with nothing done,
  // when that cannot be.
  bool placeOnTwoThreads(std::size_t firstVariant, std::size_t endVariant);
  // Where a thread placing a whole base writes a key's next posting, and
  // the place of the last one it wrote and how many times that holds the
  // word.
  struct Cursor {
    std::uint32_t next;
    Place last;
    std::uint32_t times;
  };
  static constexpr Place kNoPlace = UINT32_MAX;
  // Add the postings of these variants, from the start of each list up or
  // from its end down; ids are words_ as held.
  template <typename Ids>
  void placeUpward(Ids ids, std::size_t firstVariant, std::size_t endVariant,
                   std::vector<Cursor>* up);
  template <typename Ids>
  void placeBackward(Ids ids, std::size_t firstVariant, std::size_t endVariant,
                     std::vector<Cursor>* down);
  // The record a variant belongs to.
  std::size_t recordOfVariant(std::size_t variant) const;
  std::size_t variantEnd(std::size_t variant) const;
  // Distinct words reserve gives room for at most.
  static constexpr std::size_t kReservedWords = std::size_t{1} << 16;
  // Larger bucket tables are looked up with their memory asked for ahead.
  static constexpr std::size_t kCachedBuckets = 8192;
  // Indexing this many words at once is worth a second thread.
  static constexpr std::size_t kTwoThreadPlaces = std::size_t{1} << 18;
  // Notes that the postings of the key of the word at words_[k] change,
  // when that key's list is sorted by length or is to be.
  void lengthsChanged(std::size_t k);
  // Sorts again by length the postings of the keys that changed.
  void refreshByLength();
  void sortByLength(WordId key);
  // Changing this many words at once sorts every key again.
  static constexpr std::size_t kManyWords = 4096;
  // Moves a key's full list to the end of postings_, with room to grow.
  void moveToEnd(Known* entry);
  // Lays the lists out afresh, key after key, each with room for the
  // postings it is to get, leaving no gaps.
  void layOut();

  // Every known word, by id, and its key.
  std::vector<Known> known_;
  std::vector<WordId> keys_;
  // Used when the word is a key: the last variant (global number + 1)
  // holding it and the postings the words added since the last
  // updatePlaces will make (a hint for giving its list room). Apart from
  // the words' texts, so that counting an added word touches two small
  // entries most often in the nearest cache.
  struct KeyMark {
    std::uint32_t lastVariant;
    std::uint32_t postingsToAdd;
  };
  std::vector<KeyMark> marks_;
  // Open addressing over the hash of the Latin-folded text: spellings that
  // differ only in Latin case share a probe sequence.
  std::vector<Bucket> buckets_;
  // Every key's postings, for the first indexedWords_ entries of words_:
  // one list after another, with the gaps lists moved to the end have left
  // (gaps_ postings in all).
  std::vector<Posting, UnzeroedAllocator<Posting>> postings_;
  std::size_t gaps_ = 0;
  // The number of the variant begun last, counting every one ever begun.
  std::uint32_t variantSerial_ = 0;
  std::size_t indexedWords_ = 0;

  // The lists of keys with many postings, longest variants first; the keys
  // whose lists changed since they were sorted, or all of them.
  std::unordered_map<WordId, PostingsByLength> byLength_;
  std::vector<WordId> lengthsChanged_;
  bool allLengthsChanged_ = false;

  // Every variant's word ids, variant after variant, record after record;
  // variantStarts_ holds each variant's first position in words_, and
  // recordStarts_ each record's first variant.
  WordColumn words_;
  std::vector<std::uint32_t> variantStarts_;
  std::vector<std::uint32_t> recordStarts_;
};

}  // namespace zorvan
