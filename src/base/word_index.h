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
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

using WordId = std::uint32_t;
inline constexpr WordId kNoWord = UINT32_MAX;

// A record and one of its variants packed into one number:
// record * kPlaceVariants + variant, the variant's position in a table of
// kPlaceVariants entries per record.
using Place = std::uint32_t;
inline constexpr int kPlaceVariants = 20;
constexpr Place placeOf(int record, int variant) {
  return static_cast<Place>(record) * kPlaceVariants + static_cast<Place>(variant);
}
constexpr int recordOf(Place place) { return static_cast<int>(place / kPlaceVariants); }
constexpr int variantOf(Place place) { return static_cast<int>(place % kPlaceVariants); }

// A posting: a place, how many times its variant holds the word, and how
// many words the variant holds (a variant holds at most 31 words):
// place * 1024 + times * 32 + words.
using Posting = std::uint32_t;
inline constexpr int kPostingCountBits = 5;
inline constexpr int kMaxVariantWordsHeld = (1 << kPostingCountBits) - 1;
inline constexpr int kPlaceBits = 32 - 2 * kPostingCountBits;
constexpr Posting postingOf(Place place, int times, int words) {
  return (place << (2 * kPostingCountBits)) | (static_cast<Posting>(times) << kPostingCountBits) |
         static_cast<Posting>(words);
}
constexpr Place placeIn(Posting posting) { return posting >> (2 * kPostingCountBits); }
constexpr int timesOf(Posting posting) {
  return static_cast<int>((posting >> kPostingCountBits) & kMaxVariantWordsHeld);
}
constexpr int wordsOf(Posting posting) { return static_cast<int>(posting & kMaxVariantWordsHeld); }

class WordIndex {
 public:
  // The words of one variant, read as words[w].
  class Variant {
   public:
    Variant(const WordIndex* index, std::span<const WordId> ids) : index_(index), ids_(ids) {}
    std::string_view operator[](std::size_t w) const { return index_->text(ids_[w]); }
    std::size_t size() const { return ids_.size(); }
    std::span<const WordId> ids() const { return ids_; }

   private:
    const WordIndex* index_;
    std::span<const WordId> ids_;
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
  // its next variant and addWord adds a word (stored as given) to it.
  void startRecord(int record);
  void startVariant();
  void addWord(std::string_view word);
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
    return key < places_.size() ? std::span<const Posting>(places_[key])
                                : std::span<const Posting>();
  }

  // The key of a word: the id of its spelling with Latin capitals folded.
  WordId keyOf(WordId id) const { return keys_[id]; }
  std::string_view text(WordId id) const {
    return std::string_view(texts_).substr(textStarts_[id], textStarts_[id + 1] - textStarts_[id]);
  }
  // Distinct words known, every spelling counted.
  std::size_t wordCount() const { return keys_.size(); }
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

  WordId intern(std::string_view word);
  WordId insert(std::string_view word, std::uint32_t hash);
  void grow();

  // Texts of all words end to end; word id's text runs from textStarts_[id]
  // to textStarts_[id + 1].
  std::string texts_;
  std::vector<std::uint32_t> textStarts_ = {0};
  std::vector<WordId> keys_;
  // Open addressing over the hash of the Latin-folded text: spellings that
  // differ only in Latin case share a probe sequence.
  std::vector<Bucket> buckets_;
  // Per key: its postings, for the first indexedWords_ entries of words_.
  std::vector<std::vector<Posting>> places_;
  std::size_t indexedWords_ = 0;
  // Per key: the postings the words added since then will make (a hint for
  // reserving room), and the last variant (global number + 1) holding it.
  std::vector<std::uint32_t> postingsToAdd_;
  std::vector<std::uint32_t> lastVariantOfKey_;

  // Every variant's word ids, variant after variant, record after record;
  // variantStarts_ holds each variant's first position in words_, and
  // recordStarts_ each record's first variant.
  std::vector<WordId> words_;
  std::vector<std::uint32_t> variantStarts_;
  std::vector<std::uint32_t> recordStarts_;
};

}  // namespace zorvan
