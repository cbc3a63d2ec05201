#include "base/near_miss_index.h"

#include <algorithm>
#include <string>

#include "base/lookalike.h"
#include "base/russian_stem.h"

namespace zorvan {
namespace {

std::uint32_t hashOfText(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Calls visit with the form with its letter at each position left out.
template <typename Visit>
void forEachShortened(std::string_view form, Visit&& visit) {
  std::string shortened;
  for (std::size_t i = 0; i < form.size(); ++i) {
    shortened.assign(form.substr(0, i)).append(form.substr(i + 1));
    // The same shortened form from neighbouring equal letters once.
    if (i > 0 && form[i] == form[i - 1]) continue;
    visit(std::string_view(shortened));
  }
}

}  // namespace

void NearMissIndex::mergeIn(Entries* entries, std::size_t oldSize) {
  const auto middle = entries->begin() + static_cast<std::ptrdiff_t>(oldSize);
  std::sort(middle, entries->end());
  std::inplace_merge(entries->begin(), middle, entries->end());
}

template <typename Visit>
void NearMissIndex::forEachWithHash(const Entries& entries, std::uint32_t hash, Visit&& visit) {
  auto it = std::lower_bound(entries.begin(), entries.end(), Entry{hash, 0});
  for (; it != entries.end() && it->hash == hash; ++it) visit(it->key);
}

void NearMissIndex::update(const WordIndex& words) {
  const std::size_t known = words.wordCount();
  if (done_ == known) return;
  // A word index that was made afresh numbers its words anew.
  if (known < done_) *this = NearMissIndex();
  const std::size_t oldForms = forms_.size();
  const std::size_t oldStems = stems_.size();
  const std::size_t oldShortened = shortened_.size();
  for (std::size_t id = done_; id < known; ++id) {
    const auto key = static_cast<WordId>(id);
    // A word matches as its key does: the spelling with Latin capitals folded.
    if (words.keyOf(key) != key) continue;
    const std::string form = lookalikeForm(words.text(key));
    if (form.empty()) continue;
    forms_.push_back({hashOfText(form), key});
    stems_.push_back({hashOfText(russianStem(form)), key});
    if (form.size() >= kTypoMinLetters) {
      forEachShortened(form, [&](std::string_view shortened) {
        shortened_.push_back({hashOfText(shortened), key});
      });
    }
  }
  mergeIn(&forms_, oldForms);
  mergeIn(&stems_, oldStems);
  mergeIn(&shortened_, oldShortened);
  done_ = known;
}

void NearMissIndex::findLike(const WordIndex& words, std::string_view form, std::string_view stem,
                             std::vector<WordId>* keys) const {
  forEachWithHash(forms_, hashOfText(form), [&](WordId key) {
    if (lookalikeForm(words.text(key)) == form) keys->push_back(key);
  });
  forEachWithHash(stems_, hashOfText(stem), [&](WordId key) {
    if (russianStem(lookalikeForm(words.text(key))) == stem) keys->push_back(key);
  });
  if (form.size() < kTypoMinLetters) return;
  const auto ifOneTypo = [&](WordId key) {
    if (withinOneTypo(form, lookalikeForm(words.text(key)))) keys->push_back(key);
  };
  // A letter missing from the phrase's word: the word is one of the
  // shortened forms.
  forEachWithHash(shortened_, hashOfText(form), ifOneTypo);
  forEachShortened(form, [&](std::string_view shortened) {
    const std::uint32_t hash = hashOfText(shortened);
    // A letter added: a stored form is the word shortened.
    forEachWithHash(forms_, hash, ifOneTypo);
    // A letter changed, or two neighbours swapped: both shorten alike.
    forEachWithHash(shortened_, hash, ifOneTypo);
  });
}

std::size_t NearMissIndex::bytesHeld() const {
  return (forms_.capacity() + stems_.capacity() + shortened_.capacity()) * sizeof(Entry);
}

}  // namespace zorvan
