/*
 * Brings a word to its comparison form in place, one byte per letter.
 */
#include "base/normalise.h"

#include "base/knowledge.h"

namespace zorvan {

void normaliseWord(std::string* word) {
  std::string& w = *word;
  const std::size_t cut = w.find_first_of(",.!?");
  if (cut != std::string::npos) w.resize(cut);
  for (char& c : w) c = lowerCyrillic(c);
}

std::string slotWord(std::string_view word) {
  // Cut to length first, so punctuation beyond the limit plays no part.
  std::string slot(word.substr(0, std::min(word.size(), kMaxWordBytes)));
  normaliseWord(&slot);
  return slot;
}

}  // namespace zorvan
