#include "base/word_column.h"

#include <algorithm>

namespace zorvan {

void WordColumn::reserve(std::size_t count) {
  if (wide_) {
    wideIds_.reserve(count);
  } else {
    narrowIds_.reserve(count);
  }
}

void WordColumn::append(std::span<const WordId> ids) {
  if (!wide_ && std::any_of(ids.begin(), ids.end(), [](WordId id) { return id >= kNarrowIds; })) {
    widen();
  }
  if (wide_) {
    wideIds_.insert(wideIds_.end(), ids.begin(), ids.end());
  } else {
    const std::size_t at = narrowIds_.size();
    narrowIds_.resize(at + ids.size());
    std::transform(ids.begin(), ids.end(), narrowIds_.begin() + static_cast<std::ptrdiff_t>(at),
                   [](WordId id) { return static_cast<std::uint16_t>(id); });
  }
}

void WordColumn::shrinkTo(std::size_t count) {
  if (wide_) {
    wideIds_.resize(std::min(count, wideIds_.size()));
  } else {
    narrowIds_.resize(std::min(count, narrowIds_.size()));
  }
}

std::size_t WordColumn::capacityBytes() const {
  return narrowIds_.capacity() * sizeof(std::uint16_t) + wideIds_.capacity() * sizeof(WordId);
}

void WordColumn::widen() {
  // The room asked for so far is kept, now for wide ids.
  wideIds_.reserve(narrowIds_.capacity());
  wideIds_.assign(narrowIds_.begin(), narrowIds_.end());
  std::vector<std::uint16_t>().swap(narrowIds_);
  wide_ = true;
}

}  // namespace zorvan
