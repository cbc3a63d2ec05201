// A key's postings ordered by their variants' word count, most words first,
// and by place within each count, so that matching can take the longest
// variants first and stop once no shorter one can reach the best score.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/posting.h"

namespace zorvan {

class PostingsByLength {
 public:
  // Takes these postings (in place order) in the order above.
  void assign(std::span<const Posting> postings);
  // The postings of variants of this many words, in place order.
  std::span<const Posting> withWords(int words) const {
    return std::span<const Posting>(postings_.data() + ends_[words + 1],
                                    ends_[words] - ends_[words + 1]);
  }
  // The most words a variant of these postings holds, 0 when there are none.
  int mostWords() const { return mostWords_; }
  std::size_t capacityBytes() const { return postings_.capacity() * sizeof(Posting); }

 private:
  std::vector<Posting> postings_;
  // ends_[w]: how many postings are of variants of at least w words.
  std::array<std::uint32_t, kMaxVariantWordsHeld + 2> ends_{};
  int mostWords_ = 0;
};

}  // namespace zorvan
