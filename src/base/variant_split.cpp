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

// A word ends at a blank, and with its variant at a "#".
constexpr bool endsWord(char c) { return c == ' ' || c == '#'; }

// Reads the word starting at padded[start] byte by byte into word; returns
// where it ends (the blank or "#" after it).
std::size_t readWord(const char* padded, std::size_t start, HeldWord* word) {
  const std::array<int, 256>& normalised = normalisedBytes();
  *word = HeldWord{};
  std::size_t size = 0;
  bool cut = false;
  std::size_t i = start;
  for (; !endsWord(padded[i]); ++i) {
    if (size == kMaxWordBytes || cut) continue;
    const int byte = normalised[static_cast<unsigned char>(padded[i])];
    if (byte == kEndsWord) {
      cut = true;
    } else {
      word->bytes[size++] = static_cast<char>(byte);
    }
  }
  word->bytes[sizeof word->bytes - 1] = static_cast<char>(size);
  return i;
}

// Eight bytes at a time. Bytes are numbered from the lowest, as a
// little-endian processor loads them.
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t load(const char* bytes) {
  std::uint64_t bits;
  std::memcpy(&bits, bytes, sizeof bits);
  return bits;
}

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;

// 0x80 in every byte of bits that is zero, 0 in the others.
constexpr std::uint64_t zeroBytes(std::uint64_t bits) {
  return ~(((bits & kLow7) + kLow7) | bits | kLow7);
}

// 0x80 in every byte that may end a word or that normalising may change or
// cut at, but for the Cyrillic capitals; 0 in the others. A word ends at a
// blank (0x20) or "#" (0x23), and normalising cuts at ",", ".", "!" and
// "?" (0x21 to 0x3F) and changes "\xA8" (Ё, 0x80 to 0xBF): all of them
// bytes whose 0x40 bit is clear. "\xB8" (ё) is one too, but is kept as it
// is. Cyrillic small letters (0xE0 to 0xFF) and Latin letters are none of
// them.
constexpr std::uint64_t unusualBytes(std::uint64_t bits) {
  const std::uint64_t no40 = (~bits << 1) & kHighBits;
  return no40 & ~zeroBytes(bits ^ (0xB8 * (kHighBits >> 7)));
}

// 0x80 in every Cyrillic capital (0xC0 to 0xDF, top bits 110).
constexpr std::uint64_t cyrillicCapitals(std::uint64_t bits) {
  return bits & (bits << 1) & ~(bits << 2) & kHighBits;
}

constexpr bool cutsWord(char c) { return c == ',' || c == '.' || c == '!' || c == '?'; }

// Reads the word starting at padded[start] a lane of eight bytes at a time,
// when it is shorter than 16 bytes and made of letters, perhaps with one of
// ",", ".", "!" or "?" at its end; returns where it ends, or 0 when the
// word has to be read byte by byte.
// Normalising then only makes its Cyrillic capitals small (they have their
// 0x20 bit clear).
std::size_t readPlainWord(const char* padded, std::size_t start, HeldWord* word) {
  std::uint64_t lanes[2] = {load(padded + start), 0};
  int length;
  if (const std::uint64_t first = unusualBytes(lanes[0])) {
    length = std::countr_zero(first) / 8;
    lanes[0] &= (std::uint64_t{1} << (8 * length)) - 1;
  } else {
    lanes[1] = load(padded + start + 8);
    const std::uint64_t marks = unusualBytes(lanes[1]);
    if (marks == 0) return 0;
    length = 8 + std::countr_zero(marks) / 8;
    lanes[1] &= (std::uint64_t{1} << (8 * (length - 8))) - 1;
  }
  std::size_t end = start + static_cast<std::size_t>(length);
  if (!endsWord(padded[end])) {
    // A mark that cuts the word, as its last byte, goes with it.
    if (!cutsWord(padded[end]) || !endsWord(padded[end + 1])) return 0;
    ++end;
  }
  for (std::uint64_t& bits : lanes) bits |= cyrillicCapitals(bits) >> 2;
  std::memcpy(word->bytes, lanes, sizeof lanes);
  std::memset(word->bytes + sizeof lanes, 0, sizeof word->bytes - sizeof lanes);
  word->bytes[sizeof word->bytes - 1] = static_cast<char>(length);
  return end;
}

}  // namespace

void QuestionPartReader::start(std::string_view questions) {
  size_ = questions.size();
  at_ = 0;
  padded_.clear();
  padded_.reserve(questions.size() + 16);
  padded_.append(questions).append(16, '#');
}

int QuestionPartReader::next(std::span<HeldWord, kMaxVariantWords> words) {
  // Kept in locals: the words written are bytes, which the compiler must
  // otherwise assume may change the members.
  const char* padded = padded_.data();
  const std::size_t size = size_;
  std::size_t at = at_;
  while (at < size && padded[at] == '#') ++at;
  if (at >= size) {
    at_ = at;
    return 0;
  }
  int count = 0;
  for (;;) {
    HeldWord* word = &words[static_cast<std::size_t>(count++)];
    std::size_t end = 0;
    if constexpr (std::endian::native == std::endian::little) end = readPlainWord(padded, at, word);
    if (end == 0) end = readWord(padded, at, word);
    at = end + 1;
    if (padded[end] == '#') break;
    if (count == kMaxVariantWords) {
      // The rest of the variant takes no part.
      at = padded_.find('#', at);
      break;
    }
  }
  at_ = at;
  return count;
}

int splitVariantText(std::string_view text, std::span<HeldWord, kMaxVariantWords> words) {
  QuestionPartReader reader(text);
  const int count = reader.next(words);
  if (count > 0) return count;
  words[0] = HeldWord{};
  return 1;
}

}  // namespace zorvan
