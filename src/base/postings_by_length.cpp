#include "base/postings_by_length.h"

namespace zorvan {

void PostingsByLength::assign(std::span<const Posting> postings) {
  // A counting sort on the word count: stable, so each count keeps its
  // postings in place order.
  std::array<std::uint32_t, kMaxVariantWordsHeld + 2> counts{};
  for (const Posting posting : postings) ++counts[wordsOf(posting)];
  ends_[kMaxVariantWordsHeld + 1] = 0;
  mostWords_ = 0;
  for (int w = kMaxVariantWordsHeld; w >= 0; --w) {
    ends_[w] = ends_[w + 1] + counts[w];
    if (counts[w] != 0 && mostWords_ == 0) mostWords_ = w;
  }
  std::array<std::uint32_t, kMaxVariantWordsHeld + 1> next{};
  for (int w = 0; w <= kMaxVariantWordsHeld; ++w) next[w] = ends_[w + 1];
  postings_.resize(postings.size());
  for (const Posting posting : postings) postings_[next[wordsOf(posting)]++] = posting;
}

}  // namespace zorvan
