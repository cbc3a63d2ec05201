#include "base/near_miss_index.h"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "base/lookalike.h"
#include "base/russian_stem.h"

namespace zorvan {
namespace {

// 0 stands for no letter, after a form's end, so a shorter form comes
// before the longer ones it begins.
constexpr std::array<std::uint8_t, 256> kLetterCodes = [] {
  std::array<std::uint8_t, 256> codes{};
  for (int c = 0; c < 256; ++c) {
    if (c >= 0xE0) {
      codes[c] = static_cast<std::uint8_t>(1 + c - 0xE0);  // а to я
    } else if (c >= 'a' && c <= 'z') {
      codes[c] = static_cast<std::uint8_t>(33 + c - 'a');
    } else if (c >= '0' && c <= '9') {
      codes[c] = 59;
    } else if (c < 0x80) {
      codes[c] = 60;
    } else if (c < 0xC0) {
      codes[c] = 61;
    } else {
      codes[c] = 62;
    }
  }
  return codes;
}();

// A typo leaves a word of n letters its first or its last (n - 1) / 2
// letters as they were; two neighbours swapped in the middle leave no more
// (a letter changed, left out or added leaves at least as many at one end).
std::size_t lettersLeftByATypo(std::size_t n) { return (n - 1) / 2; }

}  // namespace

NearMissIndex::Entry NearMissIndex::entryOf(std::string_view text, bool backward,
                                            std::size_t letters, WordId key) {
  Entry head = 0;
  for (std::size_t i = 0; i < kHeadLetters; ++i) {
    Entry code = 0;
    if (i < letters && i < text.size()) {
      const char c = backward ? text[text.size() - 1 - i] : text[i];
      code = kLetterCodes[static_cast<unsigned char>(c)];
    }
    head = (head << kCodeBits) | code;
  }
  return (head << kKeyBits) | key;
}

std::pair<NearMissIndex::Entries::const_iterator, NearMissIndex::Entries::const_iterator>
NearMissIndex::range(const Entries& entries, std::string_view text, bool backward,
                     std::size_t letters) {
  letters = std::min(letters, kHeadLetters);
  const Entry lowest = entryOf(text, backward, letters, 0);
  const Entry highest =
      lowest | ((Entry{1} << (kCodeBits * (kHeadLetters - letters) + kKeyBits)) - 1);
  const auto first = std::lower_bound(entries.begin(), entries.end(), lowest);
  return {first, std::upper_bound(first, entries.end(), highest)};
}

NearMissIndex::Codes NearMissIndex::codesOf(std::string_view text, bool backward) {
  Codes codes{};
  for (std::size_t i = 0; i < codes.size() && i < text.size(); ++i) {
    const char c = backward ? text[text.size() - 1 - i] : text[i];
    codes[i] = kLetterCodes[static_cast<unsigned char>(c)];
  }
  return codes;
}

bool NearMissIndex::mayBeOneTypo(Entry entry, const Codes& word) {
  // Equal letters have equal codes, and a typo leaves the letters after it
  // as they were, shifted by one when a letter is missing or added: so
  // after the first code that differs, the codes held agree in one of those
  // four ways. The first letters that differ may share a code; the codes
  // then agree further on, in the same way.
  std::array<std::uint8_t, kHeadLetters> held;
  for (std::size_t i = 0; i < kHeadLetters; ++i) {
    held[i] = static_cast<std::uint8_t>((entry >> (kKeyBits + kCodeBits * (kHeadLetters - 1 - i))) &
                                        ((1u << kCodeBits) - 1));
  }
  std::size_t i = 0;
  while (i < kHeadLetters && held[i] == word[i]) ++i;
  if (i == kHeadLetters) return true;
  const auto agree = [&](std::size_t from, std::ptrdiff_t shift) {
    for (std::size_t t = from; t < kHeadLetters; ++t) {
      if (held[t] != word[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(t) + shift)]) {
        return false;
      }
    }
    return true;
  };
  const bool changed = agree(i + 1, 0);
  const bool swapped =
      i + 1 < kHeadLetters && held[i] == word[i + 1] && held[i + 1] == word[i] && agree(i + 2, 0);
  const bool added = agree(i + 1, -1);
  const bool missing = agree(i, 1);
  return changed || swapped || added || missing;
}

void NearMissIndex::sortByLetters(Entry* first, Entry* last, std::size_t letter) {
  const auto size = static_cast<std::size_t>(last - first);
  if (size < 2 || letter == kHeadLetters) return;
  if (size <= kFewEntries) {
    // By insertion: these letters decide, the rest being the same.
    for (Entry* it = first + 1; it != last; ++it) {
      const Entry entry = *it;
      Entry* to = it;
      for (; to != first && headOf(*(to - 1)) > headOf(entry); --to) *to = *(to - 1);
      *to = entry;
    }
    return;
  }
  // The entries are dealt into piles by this letter in place (an American
  // flag sort), then each pile is sorted by the next letters.
  const int shift = kKeyBits + kCodeBits * static_cast<int>(kHeadLetters - 1 - letter);
  constexpr std::size_t kPiles = std::size_t{1} << kCodeBits;
  const auto pileOf = [shift](Entry entry) {
    return static_cast<std::size_t>(entry >> shift) & (kPiles - 1);
  };
  std::array<std::size_t, kPiles> end{};
  for (const Entry* it = first; it != last; ++it) ++end[pileOf(*it)];
  std::array<std::size_t, kPiles> next{};
  for (std::size_t p = 1; p < kPiles; ++p) next[p] = next[p - 1] + end[p - 1];
  const std::array<std::size_t, kPiles> begin = next;
  for (std::size_t p = 0; p < kPiles; ++p) end[p] += begin[p];
  for (std::size_t p = 0; p < kPiles; ++p) {
    while (next[p] < end[p]) {
      Entry entry = first[next[p]];
      std::size_t home = pileOf(entry);
      // Passed along until an entry of this pile comes back.
      while (home != p) {
        std::swap(entry, first[next[home]++]);
        home = pileOf(entry);
      }
      first[next[p]++] = entry;
    }
  }
  for (std::size_t p = 0; p < kPiles; ++p) {
    sortByLetters(first + begin[p], first + end[p], letter + 1);
  }
}

void NearMissIndex::mergeIn(Entries* entries, std::size_t oldSize) {
  const std::size_t added = entries->size() - oldSize;
  if (added == 0) return;
  Entry* const all = entries->data();
  if (added * 4 > entries->size()) {
    sortByLetters(all, all + entries->size(), 0);
    return;
  }
  sortByLetters(all + oldSize, all + entries->size(), 0);
  std::inplace_merge(all, all + oldSize, all + entries->size(),
                     [](Entry a, Entry b) { return headOf(a) < headOf(b); });
}

void NearMissIndex::update(const WordIndex& words) {
  const std::size_t known = words.wordCount();
  if (done_ == known) return;
  // A word index that was made afresh numbers its words anew.
  if (known < done_) *this = NearMissIndex();
  const std::size_t oldSize = forward_.size();
  stemLengths_.resize(known, kNotStemmed);
  // Room for every new word at once, so that a whole base is not copied as
  // the entries grow; growing by half again after that.
  const std::size_t needed = oldSize + (known - done_);
  if (forward_.capacity() < needed) {
    const std::size_t room = oldSize == 0 ? needed : std::max(needed, oldSize + oldSize / 2);
    forward_.reserve(room);
    backward_.reserve(room);
  }
  for (std::size_t id = done_; id < known; ++id) {
    const auto key = static_cast<WordId>(id);
    // A word matches as its key does: the spelling with Latin capitals folded.
    if (words.keyOf(key) != key) continue;
    const std::string form = lookalikeForm(words.text(key));
    if (form.empty()) continue;
    if (key >= (WordId{1} << kKeyBits)) {
      unindexed_.push_back(key);
      continue;
    }
    forward_.push_back(entryOf(form, false, kHeadLetters, key));
    backward_.push_back(entryOf(form, true, kHeadLetters, key));
  }
  // Many new entries: the two orders are sorted side by side.
  std::thread other;
  if (forward_.size() - oldSize >= kTwoThreadEntries) {
    try {
      other = std::thread([this, oldSize] { mergeIn(&backward_, oldSize); });
    } catch (const std::system_error&) {
      // One thread does both.
    }
  }
  mergeIn(&forward_, oldSize);
  if (other.joinable()) {
    other.join();
  } else {
    mergeIn(&backward_, oldSize);
  }
  done_ = known;
}

void NearMissIndex::findLike(const WordIndex& words, std::string_view form, std::string_view stem,
                             std::vector<WordId>* keys) const {
  constexpr WordId kKeyMask = (WordId{1} << kKeyBits) - 1;
  const bool typos = form.size() >= kTypoMinLetters;
  const auto sameForm = [&](WordId, std::string_view like) { return like == form; };
  // A stem is the beginning of the form it is of: so the length of a
  // word's stem tells it, and is kept once worked out, stemming being the
  // dearest step of a look.
  const auto sameStem = [&](WordId key, std::string_view like) {
    if (!like.starts_with(stem)) return false;
    std::uint8_t& length = stemLengths_[key];
    if (length == kNotStemmed) length = static_cast<std::uint8_t>(russianStem(like).size());
    return length == stem.size();
  };
  const auto oneTypo = [&](WordId, std::string_view like) { return withinOneTypo(form, like); };
  const auto visit = [&](std::pair<Entries::const_iterator, Entries::const_iterator> found,
                         auto&& mayBeLike, auto&& isLike) {
    for (auto it = found.first; it != found.second; ++it) {
      if (!mayBeLike(*it)) continue;
      const auto key = static_cast<WordId>(*it & kKeyMask);
      if (isLike(key, std::string_view(lookalikeForm(words.text(key))))) keys->push_back(key);
    }
  };
  const auto any = [](Entry) { return true; };
  // Letters after the form's end count as no letter: a form shorter than the
  // letters held is found with nothing after it.
  visit(range(forward_, form, false, form.size() + 1), any, sameForm);
  visit(range(forward_, stem, false, stem.size()), any, sameStem);
  if (typos) {
    // Many words can share a few letters at one end: most of them are told
    // apart by the letters their entries hold, without looking them up.
    const std::size_t shared = lettersLeftByATypo(form.size());
    for (const bool backward : {false, true}) {
      const Codes codes = codesOf(form, backward);
      visit(
          range(backward ? backward_ : forward_, form, backward, shared),
          [&](Entry entry) { return mayBeOneTypo(entry, codes); }, oneTypo);
    }
  }
  for (const WordId key : unindexed_) {
    const std::string like = lookalikeForm(words.text(key));
    if (sameForm(key, like) || sameStem(key, like) || (typos && oneTypo(key, like))) {
      keys->push_back(key);
    }
  }
}

std::size_t NearMissIndex::bytesHeld() const {
  return (forward_.capacity() + backward_.capacity()) * sizeof(Entry) +
         unindexed_.capacity() * sizeof(WordId) + stemLengths_.capacity();
}

}  // namespace zorvan
