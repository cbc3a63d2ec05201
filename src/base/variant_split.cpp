#include "base/variant_split.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/normalise.h"

namespace zorvan {
namespace {

static_assert(kMaxWordBytes == kMaxHeldWordBytes);

// What normalising does to each byte of a word, worked out from
// normaliseWord itself, which works byte by byte: the byte it becomes, or
// kEndsWord for a byte that cuts the word there.
constexpr int kEndsWord = -1;
const std::array<int, 256>& normalisedBytes() {
  static const std::array<int, 256> bytes = [] {
    std::array<int, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      std::string word(1, static_cast<char>(byte));
      normaliseWord(&word);
      table[byte] = word.empty() ? kEndsWord : static_cast<unsigned char>(word[0]);
    }
    return table;
  }();
  return bytes;
}

// Reads the word starting at text[start] byte by byte into word; returns
// where the next word starts (one past the blank, or past the end).
std::size_t readWord(std::string_view text, std::size_t start, HeldWord* word) {
  const std::array<int, 256>& normalised = normalisedBytes();
  *word = HeldWord{};
  std::size_t size = 0;
  bool cut = false;
  std::size_t i = start;
  for (; i < text.size() && text[i] != ' '; ++i) {
    if (size == kMaxWordBytes || cut) continue;
    const int byte = normalised[static_cast<unsigned char>(text[i])];
    if (byte == kEndsWord) {
      cut = true;
    } else {
      word->bytes[size++] = static_cast<char>(byte);
    }
  }
  word->bytes[sizeof word->bytes - 1] = static_cast<char>(size);
  return i + 1;
}

// Eight bytes at a time. Bytes are numbered from the lowest, as a
// little-endian processor loads them.
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kLow7 = 0x7F * kEveryByte;

// 0x80 in every byte of bits that is zero, 0 in the others.
constexpr std::uint64_t zeroBytes(std::uint64_t bits) {
  return ~(((bits & kLow7) + kLow7) | bits | kLow7);
}
constexpr std::uint64_t bytesEqual(std::uint64_t bits, unsigned char byte) {
  return zeroBytes(bits ^ (byte * kEveryByte));
}
// The first n bytes (n from 0 to 8).
constexpr std::uint64_t firstBytes(int n) {
  return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}
constexpr int firstMarked(std::uint64_t marks) { return std::countr_zero(marks) / 8; }

std::uint64_t load(const char* bytes) {
  std::uint64_t bits;
  std::memcpy(&bits, bytes, sizeof bits);
  return bits;
}

// Reads the word starting at padded[start], when it is shorter than 16
// bytes, a lane of eight at a time: normalising makes the Cyrillic capitals
// 0xC0 to 0xDF small (setting their 0x20 bit) and "\xA8" (Ё) "\xB8" (setting
// its 0x10 bit), and cuts the word at its first ",", ".", "!" or "?". The
// text is followed by 16 blanks. Returns where the next word starts, or 0
// for a longer word.
std::size_t readShortWord(const char* padded, std::size_t start, HeldWord* word) {
  std::uint64_t lanes[2] = {load(padded + start), load(padded + start + 8)};
  int length;
  if (const std::uint64_t blanks = bytesEqual(lanes[0], ' ')) {
    length = firstMarked(blanks);
    lanes[1] = 0;
  } else if (const std::uint64_t blanks = bytesEqual(lanes[1], ' ')) {
    length = 8 + firstMarked(blanks);
  } else {
    return 0;
  }
  lanes[0] &= firstBytes(length);
  lanes[1] &= firstBytes(length - 8);
  int size = length;
  const int usedLanes = length > 8 ? 2 : 1;
  for (int lane = 0; lane < usedLanes; ++lane) {
    std::uint64_t& bits = lanes[lane];
    // "," and "." differ only in their 0x02 bit.
    const std::uint64_t cuts =
        bytesEqual(bits | (0x02 * kEveryByte), '.') | bytesEqual(bits, '!') | bytesEqual(bits, '?');
    const std::uint64_t capitals = zeroBytes((bits & (0xE0 * kEveryByte)) ^ (0xC0 * kEveryByte));
    bits |= (capitals >> 2) | (bytesEqual(bits, 0xA8) >> 3);
    if (cuts != 0) {
      size = 8 * lane + firstMarked(cuts);
      bits &= firstBytes(firstMarked(cuts));
      if (lane == 0) lanes[1] = 0;
      break;
    }
  }
  std::memcpy(word->bytes, lanes, sizeof lanes);
  std::memset(word->bytes + sizeof lanes, 0, sizeof word->bytes - sizeof lanes);
  word->bytes[sizeof word->bytes - 1] = static_cast<char>(size);
  return start + static_cast<std::size_t>(length) + 1;
}

}  // namespace

int splitVariantText(std::string_view text, std::span<HeldWord, kMaxVariantWords> words) {
  int count = 0;
  std::size_t next = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (text.size() <= kMaxQuestionBytes) {
      // A copy with room after the text, so that a lane is always there to
      // load: most words are read a lane at a time.
      std::array<char, kMaxQuestionBytes + 16> padded;
      std::memcpy(padded.data(), text.data(), text.size());
      std::memset(padded.data() + text.size(), ' ', 16);
      while (count < kMaxVariantWords && next <= text.size()) {
        HeldWord& word = words[static_cast<std::size_t>(count++)];
        const std::size_t after = readShortWord(padded.data(), next, &word);
        next = after != 0 ? after : readWord(text, next, &word);
      }
      return count;
    }
  }
  while (count < kMaxVariantWords && next <= text.size()) {
    next = readWord(text, next, &words[static_cast<std::size_t>(count++)]);
  }
  return count;
}

}  // namespace zorvan
