// Where a word is held: a record's variant, and a posting that names it with
// its counts.
#pragma once

#include <cstdint>

namespace zorvan {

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

// A posting: a place, how many words its variant holds (at most 31), and
// how many times the variant holds the word: place * 1024 + words * 32 +
// times. The times are in the lowest bits so that a score is added up from
// the postings with a mask and no shift.
using Posting = std::uint32_t;
inline constexpr int kPostingCountBits = 5;
inline constexpr int kMaxVariantWordsHeld = (1 << kPostingCountBits) - 1;
inline constexpr int kPlaceBits = 32 - 2 * kPostingCountBits;
// What a posting grows by when its variant holds the word once more.
inline constexpr Posting kOneMoreTime = 1;
constexpr Posting postingOf(Place place, int times, int words) {
  return (place << (2 * kPostingCountBits)) | (static_cast<Posting>(words) << kPostingCountBits) |
         static_cast<Posting>(times);
}
constexpr Place placeIn(Posting posting) { return posting >> (2 * kPostingCountBits); }
constexpr int timesOf(Posting posting) { return static_cast<int>(posting & kMaxVariantWordsHeld); }
constexpr int wordsOf(Posting posting) {
  return static_cast<int>((posting >> kPostingCountBits) & kMaxVariantWordsHeld);
}

}  // namespace zorvan
