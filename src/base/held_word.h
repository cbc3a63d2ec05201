// A word as the word index holds it, and the hash by which it is found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zorvan {

// The longest word the index holds; longer words are cut to it.
inline constexpr std::size_t kMaxHeldWordBytes = 19;

// A word's text in a fixed slot: its bytes, zeros after them and its length
// in the last byte, so that two words are compared as three 64-bit numbers.
struct HeldWord {
  char bytes[24];

  static HeldWord of(std::string_view word) {
    HeldWord held{};
    const std::size_t size = word.size() < kMaxHeldWordBytes ? word.size() : kMaxHeldWordBytes;
    if (size > 0) std::memcpy(held.bytes, word.data(), size);
    held.bytes[sizeof held.bytes - 1] = static_cast<char>(size);
    return held;
  }
  std::string_view view() const {
    return std::string_view(bytes, static_cast<unsigned char>(bytes[sizeof bytes - 1]));
  }
  friend bool operator==(const HeldWord& a, const HeldWord& b) {
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
  }
};
static_assert(kMaxHeldWordBytes < sizeof(HeldWord::bytes));

// Eight bytes of a word at once.
namespace held_word {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

inline std::uint64_t laneOf(const HeldWord& word, int lane) {
  std::uint64_t bits;
  std::memcpy(&bits, word.bytes + 8 * lane, sizeof bits);
  return bits;
}

// The Latin capitals A to Z of eight bytes at once made small: a byte below
// 0x80 whose low seven bits lie from 'A' to 'Z' gets its 0x20 bit.
inline std::uint64_t foldLatinLane(std::uint64_t bits) {
  const std::uint64_t low = bits & (0x7F * kEveryByte);
  const std::uint64_t fromA = low + (0x80 - 'A') * kEveryByte;
  const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kEveryByte;
  const std::uint64_t capitals = fromA & ~pastZ & ~bits & (0x80 * kEveryByte);
  return bits | (capitals >> 2);
}

}  // namespace held_word

// The word with its Latin capitals A to Z made small.
inline HeldWord foldedWord(const HeldWord& word) {
  using held_word::foldLatinLane;
  using held_word::laneOf;
  // Most words fit the first lane, or the first two: a lane of zeros, or
  // the last one holding only the length, has nothing to fold.
  HeldWord folded = word;
  const std::uint64_t first = foldLatinLane(laneOf(word, 0));
  std::memcpy(folded.bytes, &first, sizeof first);
  if (laneOf(word, 1) != 0) {
    const std::uint64_t second = foldLatinLane(laneOf(word, 1));
    std::memcpy(folded.bytes + 8, &second, sizeof second);
  }
  if (word.view().size() > 16) {
    const std::uint64_t third = foldLatinLane(laneOf(word, 2));
    std::memcpy(folded.bytes + 16, &third, sizeof third);
  }
  return folded;
}

// A hash of a word with its Latin capitals folded, given as its three lanes
// (the length included), so that a word and its Latin-case variants hash
// alike.
inline std::uint32_t foldedHash(std::uint64_t first, std::uint64_t second, std::uint64_t third) {
  std::uint64_t hash = first * 0x9E3779B97F4A7C15u;
  hash ^= second * 0xC2B2AE3D27D4EB4Fu;
  hash ^= third * 0x165667B19E3779F9u;
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9u;
  return static_cast<std::uint32_t>(hash >> 32);
}
inline std::uint32_t foldedHash(const HeldWord& folded) {
  using held_word::laneOf;
  return foldedHash(laneOf(folded, 0), laneOf(folded, 1), laneOf(folded, 2));
}

}  // namespace zorvan
