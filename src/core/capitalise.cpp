#include "core/capitalise.h"

namespace zorvan {
namespace {

char capitalLetter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0xE0) return static_cast<char>(byte - 0x20);
  if (byte == 0xB8) return static_cast<char>(0xA8);
  return c;
}

bool isSentenceEnd(char c) { return c == '.' || c == '!' || c == '?'; }

}  // namespace

void capitalisePhrase(std::string* phrase) {
  std::string& text = *phrase;
  const std::size_t n = text.size();
  if (n == 0) return;
  const std::size_t first = text[0] == '.' ? 1 : 0;
  if (first < n) text[first] = capitalLetter(text[first]);
  // A sentence end at position 0 or 1 is not looked at, nor one in the last
  // two bytes; the byte after the end is taken to be a blank unexamined.
  for (std::size_t p = 2; p + 3 <= n; ++p) {
    if (isSentenceEnd(text[p])) text[p + 2] = capitalLetter(text[p + 2]);
  }
  if (!isSentenceEnd(text[n - 1])) text.push_back('.');
}

}  // namespace zorvan
