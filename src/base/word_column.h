// The word ids of every variant, one after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvan {

using WordId = std::uint32_t;

// Ids are held as their low 16 bits, and their high 16 bits apart, from the
// first id that needs them: while a base has fewer than 65536 spellings, as
// the bases people write do, its largest table takes half the memory,
// without limiting the words it can have.
class WordColumn {
 public:
  std::size_t size() const { return low_.size(); }
  WordId operator[](std::size_t k) const { return from(k)[0]; }

  void reserve(std::size_t count);
  void append(std::span<const WordId> ids);
  // Keeps the first count ids.
  void shrinkTo(std::size_t count);
  std::size_t capacityBytes() const;

  // Ids with their high bits, read as ids[k].
  struct WideIds {
    const std::uint16_t* low;
    const std::uint16_t* high;
    WordId operator[](std::size_t k) const { return low[k] | static_cast<WordId>(high[k]) << 16; }
  };

  // The ids from position first on, read as slice[w]: valid until the
  // column next changes.
  class Slice {
   public:
    WordId operator[](std::size_t w) const {
      return high_ != nullptr ? WideIds{low_, high_}[w] : low_[w];
    }
    // Calls visit with the ids as held (see withIds).
    template <typename Visit>
    decltype(auto) visit(Visit&& visit) const {
      return high_ != nullptr ? visit(WideIds{low_, high_}) : visit(low_);
    }

   private:
    friend class WordColumn;
    const std::uint16_t* low_ = nullptr;
    const std::uint16_t* high_ = nullptr;  // nullptr while no id needs them
  };
  Slice from(std::size_t first) const {
    Slice slice;
    slice.low_ = low_.data() + first;
    if (wide_) slice.high_ = high_.data() + first;
    return slice;
  }

  // Calls visit with the ids as held, read as ids[k]: a plain pointer while
  // every id fits in 16 bits, so that loops over many of them stay simple.
  template <typename Visit>
  decltype(auto) withIds(Visit&& visit) const {
    return wide_ ? visit(WideIds{low_.data(), high_.data()}) : visit(low_.data());
  }

 private:
  static constexpr WordId kNarrowIds = 1U << 16;

  std::vector<std::uint16_t> low_;
  // Once wide_, as many as low_.
  std::vector<std::uint16_t> high_;
  bool wide_ = false;
};

}  // namespace zorvan
