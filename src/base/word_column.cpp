/*
 * Grows and cuts a column of ids whose upper halves are stored only once one reaches 65536.
 */
#include "base/word_column.h"

#include <algorithm>

namespace zorvan {

void WordColumn::reserve(std::size_t count) {
  low_.reserve(count);
  if (wide_) high_.reserve(count);
}

void WordColumn::append(std::span<const WordId> ids) {
  if (!wide_ && std::any_of(ids.begin(), ids.end(), [](WordId id) { return id >= kNarrowIds; })) {
    high_.reserve(low_.capacity());
    // Every id held so far was below 65536, so its upper half is zero.
    high_.assign(low_.size(), 0);
    wide_ = true;
  }
  // Keeps the low half: 65537 goes in as 1, its other 1 into high_.
  for (const WordId id : ids) low_.push_back(static_cast<std::uint16_t>(id));
  if (wide_) {
    for (const WordId id : ids) high_.push_back(static_cast<std::uint16_t>(id >> 16));
  }
}

void WordColumn::shrinkTo(std::size_t count) {
  if (count >= low_.size()) return;
  low_.resize(count);
  // wide_ stays set even when no remaining id needs it.
  if (wide_) high_.resize(count);
}

std::size_t WordColumn::capacityBytes() const {
  return (low_.capacity() + high_.capacity()) * sizeof(std::uint16_t);
}

}  // namespace zorvan
