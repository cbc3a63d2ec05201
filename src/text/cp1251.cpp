/*
 * Converts whole strings one character at a time; decodeUtf8 itself advances i, by at least one
 * byte, so malformed input cannot stall the loop.
 */
#include "text/cp1251.h"

namespace zorvan {

std::string utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) out.push_back(cp1251FromCodePoint(decodeUtf8(utf8, i)));
  return out;
}

std::string cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) {
    appendUtf8(&out, cp1251ToCodePoint(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace zorvan
