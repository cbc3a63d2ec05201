// Sentence-casing of a phrase: only Cyrillic small letters become capitals,
// nothing else changes but one full stop added at the end when the phrase
// does not end a sentence, and casing twice changes nothing more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/capitalise.h"
#include "fuzz_support.h"

using namespace zorvan;

namespace {

bool isCapitalOf(unsigned char capital, unsigned char small) {
  return (small >= 0xE0 && capital == small - 0x20) || (small == 0xB8 && capital == 0xA8);
}

bool endsSentence(char c) { return c == '.' || c == '!' || c == '?'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // callers never pass an empty phrase
  const std::string original(reinterpret_cast<const char*>(data), size);
  std::string phrase = original;
  capitalisePhrase(&phrase);

  const bool addsFullStop = !endsSentence(original.back());
  FUZZ_CHECK(phrase.size() == size + (addsFullStop ? 1 : 0));
  if (addsFullStop) FUZZ_CHECK(phrase.back() == '.');
  for (std::size_t i = 0; i < size; ++i) {
    const auto before = static_cast<unsigned char>(original[i]);
    const auto after = static_cast<unsigned char>(phrase[i]);
    FUZZ_CHECK(after == before || isCapitalOf(after, before));
  }

  std::string again = phrase;
  capitalisePhrase(&again);
  FUZZ_CHECK(again == phrase);
  return 0;
}
