#include "base/variant_split.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr bool cutsWord(char c) { return c == ',' || c == '.' || c == '!' || c == '?'; }

#if defined(__SSE2__)

// 0xFF in the first n bytes of the 16 from kKeep + 16 - n.
constexpr unsigned char kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Reads the word starting at padded[start] sixteen bytes at once, when it
// is shorter than 16 bytes and made of letters, perhaps with one of ",",
// ".", "!" or "?" at its end; returns where it ends, or 0 when the word has
// to be read byte by byte.
//
// The word's length is where the first byte comes that may end a word or
// that normalising may change or cut at, but for the Cyrillic capitals. A
// word ends at a blank (0x20) or "#" (0x23), and normalising cuts at ",",
// ".", "!" and "?" (0x21 to 0x3F) and changes "\xA8" (Ё, 0x80 to 0xBF): all
// of them bytes whose 0x40 bit is clear. "\xB8" (ё) is one too, but is kept
// as it is. Cyrillic small letters (0xE0 to 0xFF) and Latin letters are none
// of them. Normalising then only makes the word's Cyrillic capitals (0xC0
// to 0xDF) small, setting their 0x20 bit.
std::size_t readPlainWord(const char* padded, std::size_t start, HeldWord* word) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + start));
  const __m128i no40 =
      _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(0x40)), _mm_setzero_si128());
  const __m128i smallYo = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xB8)));
  const auto unusual = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(smallYo, no40)));
  if (unusual == 0) return 0;
  const int length = std::countr_zero(unusual);
  std::size_t end = start + static_cast<std::size_t>(length);
  if (!endsWord(padded[end])) {
    // A mark that cuts the word, as its last byte, goes with it.
    if (!cutsWord(padded[end]) || !endsWord(padded[end + 1])) return 0;
    ++end;
  }
  const __m128i kept =
      _mm_and_si128(bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - length)));
  const __m128i capitals =
      _mm_cmpeq_epi8(_mm_and_si128(kept, _mm_set1_epi8(static_cast<char>(0xE0))),
                     _mm_set1_epi8(static_cast<char>(0xC0)));
  const __m128i small = _mm_or_si128(kept, _mm_and_si128(capitals, _mm_set1_epi8(0x20)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(word->bytes), small);
  std::memset(word->bytes + 16, 0, sizeof word->bytes - 16);
  word->bytes[sizeof word->bytes - 1] = static_cast<char>(length);
  return end;
}

#else

// Without SSE2 every word is read byte by byte.
std::size_t readPlainWord(const char*, std::size_t, HeldWord*) { return 0; }

#endif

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
    std::size_t end = readPlainWord(padded, at, word);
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
