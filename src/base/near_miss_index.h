// The index of the second look, kept beside the word index: for every word
// the variants hold, its lookalike form, its Russian stem and, for words
// long enough for typos, its forms with one letter left out, so that the
// words like a word of the phrase are found without going through them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/word_index.h"

namespace zorvan {

class NearMissIndex {
 public:
  // Takes in the words the word index has come to know since the last call
  // (it only ever adds words).
  void update(const WordIndex& words);
  // Whether update has taken in every word of words.
  bool upToDate(const WordIndex& words) const { return done_ == words.wordCount(); }

  // Appends to *keys the keys (of words) whose words are like the word of
  // this lookalike form and stem: the same form, the same stem, or one typo
  // apart (withinOneTypo). A key can be appended more than once. Only the
  // words taken in by update are looked at.
  void findLike(const WordIndex& words, std::string_view form, std::string_view stem,
                std::vector<WordId>* keys) const;

  // Bytes of memory the index has reserved, for measurements.
  std::size_t bytesHeld() const;

 private:
  // A hash of a text and the key of a word that gave it, sorted by hash;
  // words are checked again when looked up, so hashes may collide.
  struct Entry {
    std::uint32_t hash;
    WordId key;
    friend bool operator<(const Entry& a, const Entry& b) {
      return a.hash < b.hash || (a.hash == b.hash && a.key < b.key);
    }
  };
  using Entries = std::vector<Entry>;
  static void mergeIn(Entries* entries, std::size_t oldSize);
  template <typename Visit>
  static void forEachWithHash(const Entries& entries, std::uint32_t hash, Visit&& visit);

  Entries forms_;
  Entries stems_;
  // Each form of at least kTypoMinLetters letters with one letter left out,
  // at every position.
  Entries shortened_;
  std::size_t done_ = 0;
};

}  // namespace zorvan
