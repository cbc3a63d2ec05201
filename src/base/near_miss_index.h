// The index of the second look, kept beside the word index: the words the
// variants hold in the order of their lookalike forms, and in the order of
// those forms read from their ends, so that the words like a word of the
// phrase are found without going through them all. A word like another
// shares with it the beginning of its form (the same form, the same stem),
// or, one typo apart, the first or the last half of it.
//
// It holds seventeen bytes per distinct word (68 MB for the four million
// distinct words a full base can hold) and is made in time linear in the
// words, so such a base is taken in at once, on the first phrase nothing
// matches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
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
  // words taken in by update are looked at. Keeps the stems it works out for
  // the next calls, so it is not to be called on two threads at once.
  void findLike(const WordIndex& words, std::string_view form, std::string_view stem,
                std::vector<WordId>* keys) const;

  // Bytes of memory the index has reserved, for measurements.
  std::size_t bytesHeld() const;

 private:
  // The first letters of a form, coded (the head), and the key of a word
  // with that form, in one number. The entries are kept in the order of
  // their heads, so the words whose forms begin alike lie together. Letters
  // other than the small Cyrillic and Latin ones share codes, and a form's
  // further letters are not held: the words found are checked again.
  using Entry = std::uint64_t;
  using Entries = std::vector<Entry>;
  static constexpr int kKeyBits = 26;
  static constexpr int kCodeBits = 6;
  static constexpr std::size_t kHeadLetters = 6;
  static Entry headOf(Entry entry) { return entry >> kKeyBits; }
  // The entry of the first `letters` (up to kHeadLetters) letters of text,
  // read forward or from its end, and key.
  static Entry entryOf(std::string_view text, bool backward, std::size_t letters, WordId key);
  // The entries of the words whose forms (read forward or from their ends)
  // begin with the first `letters` letters of text, as far as the entries
  // tell.
  static std::pair<Entries::const_iterator, Entries::const_iterator> range(const Entries& entries,
                                                                           std::string_view text,
                                                                           bool backward,
                                                                           std::size_t letters);
  // The codes of a word's first letters (forward or backward), one more than
  // an entry holds; 0 after its end.
  using Codes = std::array<std::uint8_t, kHeadLetters + 1>;
  static Codes codesOf(std::string_view text, bool backward);
  // Whether the word of the entry can be one typo from the word of these
  // codes, as far as the letters the entry holds tell.
  static bool mayBeOneTypo(Entry entry, const Codes& word);
  // Sorts entries by their heads from the given letter on, all letters
  // before it being the same, in place and in time linear in their number;
  // keys with the same head stay in any order.
  static void sortByLetters(Entry* first, Entry* last, std::size_t letter);
  static constexpr std::size_t kFewEntries = 32;
  // Sorts the entries from oldSize on and merges them in.
  static void mergeIn(Entries* entries, std::size_t oldSize);
  // Sorting this many entries at once is worth a second thread.
  static constexpr std::size_t kTwoThreadEntries = std::size_t{1} << 16;

  Entries forward_;
  Entries backward_;
  // Keys too large for an entry (never, short of sixty million words):
  // looked at one by one.
  std::vector<WordId> unindexed_;
  // The length of each word's stem, by key, once a look has needed it.
  static constexpr std::uint8_t kNotStemmed = 0xFF;
  mutable std::vector<std::uint8_t> stemLengths_;
  std::size_t done_ = 0;
};

}  // namespace zorvan
