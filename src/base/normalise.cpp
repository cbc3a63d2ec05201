#include "base/normalise.h"

#include "core/chat_state.h"

namespace zorvan {

void normaliseWord(std::string* word) {
  std::string& w = *word;
  const std::size_t cut = w.find_first_of(",.!?");
  if (cut != std::string::npos) w.resize(cut);
  for (char& c : w) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xC0 && byte <= 0xDF) {
      c = static_cast<char>(byte + 0x20);
    } else if (byte == 0xA8) {
      c = static_cast<char>(0xB8);
    }
  }
}

std::string slotWord(std::string_view word) {
  std::string slot(word.substr(0, std::min(word.size(), kMaxWordBytes)));
  normaliseWord(&slot);
  return slot;
}

}  // namespace zorvan
