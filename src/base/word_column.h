// The word ids of every variant, one after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvan {

using WordId = std::uint32_t;

// Ids take two bytes each while every id is below 65536, as in the bases
// people write, and four bytes from the first one that is not: a base's
// largest table is held in half the memory without limiting the words it
// can have.
class WordColumn {
 public:
  std::size_t size() const { return wide_ ? wideIds_.size() : narrowIds_.size(); }
  WordId operator[](std::size_t k) const { return wide_ ? wideIds_[k] : narrowIds_[k]; }

  void reserve(std::size_t count);
  void append(std::span<const WordId> ids);
  // Keeps the first count ids.
  void shrinkTo(std::size_t count);
  std::size_t capacityBytes() const;

  // Calls visit with a pointer to the ids as they are held: const
  // std::uint16_t* or const WordId*, for loops that read many of them.
  template <typename Visit>
  decltype(auto) withIds(Visit&& visit) const {
    return wide_ ? visit(wideIds_.data()) : visit(narrowIds_.data());
  }

 private:
  static constexpr WordId kNarrowIds = 1U << 16;
  void widen();

  bool wide_ = false;
  std::vector<std::uint16_t> narrowIds_;
  std::vector<WordId> wideIds_;
};

}  // namespace zorvan
