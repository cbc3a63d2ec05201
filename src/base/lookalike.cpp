#include "base/lookalike.h"

namespace zorvan {
namespace {

bool isSmileyMark(char c) {
  switch (c) {
    case ')':
    case '(':
    case ':':
    case ';':
    case '=':
    case '-':
      return true;
    default:
      return false;
  }
}

// Whether the longer form is the shorter one with one letter added.
bool oneAdded(std::string_view longer, std::string_view shorter) {
  std::size_t i = 0;
  while (i < shorter.size() && longer[i] == shorter[i]) ++i;
  return longer.substr(i + 1) == shorter.substr(i);
}

}  // namespace

std::string lookalikeForm(std::string_view word) {
  std::size_t end = word.size();
  while (end > 0 && isSmileyMark(word[end - 1])) --end;
  std::string form(word.substr(0, end));
  for (char& c : form) {
    if (c == static_cast<char>(0xB8)) c = static_cast<char>(0xE5);  // ё -> е
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return form;
}

bool withinOneTypo(std::string_view a, std::string_view b) {
  if (a.size() < kTypoMinLetters || b.size() < kTypoMinLetters) return false;
  if (a.size() == b.size() + 1) return oneAdded(a, b);
  if (b.size() == a.size() + 1) return oneAdded(b, a);
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (i == a.size()) return false;  // the same word: no typo
  // One letter changed, or this one and the next swapped.
  if (a.substr(i + 1) == b.substr(i + 1)) return true;
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
         a.substr(i + 2) == b.substr(i + 2);
}

}  // namespace zorvan
