#include "base/word_index.h"

#include <algorithm>
#include <cassert>

#include "text/latin_case.h"

namespace zorvan {
namespace {

// FNV-1a over the Latin-folded bytes, so that a word and its Latin-case
// variants hash alike.
std::uint32_t foldedHash(std::string_view word) {
  std::uint32_t hash = 2166136261u;
  for (const char c : word) {
    hash ^= static_cast<unsigned char>(foldLatin(c));
    hash *= 16777619u;
  }
  // Fold the high bits in: the table uses the low ones.
  return hash ^ (hash >> 15);
}

bool hasLatinCapital(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

template <typename T>
std::size_t capacityBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

}  // namespace

WordIndex::Record WordIndex::operator[](std::size_t record) const {
  const std::size_t first = recordStarts_[record];
  const std::size_t end =
      record + 1 < recordStarts_.size() ? recordStarts_[record + 1] : variantStarts_.size();
  return Record(this, first, end - first);
}

WordIndex::Variant WordIndex::variant(std::size_t globalVariant) const {
  const std::size_t first = variantStarts_[globalVariant];
  const std::size_t end =
      globalVariant + 1 < variantStarts_.size() ? variantStarts_[globalVariant + 1] : words_.size();
  return Variant(this, std::span<const WordId>(words_).subspan(first, end - first));
}

void WordIndex::reserve(std::size_t words, std::size_t variants, std::size_t records) {
  words_.reserve(words_.size() + words);
  variantStarts_.reserve(variantStarts_.size() + variants);
  recordStarts_.reserve(recordStarts_.size() + records);
}

void WordIndex::startRecord(int record) {
  const auto wanted = static_cast<std::size_t>(record);
  if (wanted < size()) dropRecordsFrom(record);
  while (size() < wanted)
    recordStarts_.push_back(static_cast<std::uint32_t>(variantStarts_.size()));
  recordStarts_.push_back(static_cast<std::uint32_t>(variantStarts_.size()));
}

void WordIndex::startVariant() {
  assert(!recordStarts_.empty());
  assert(variantStarts_.size() - recordStarts_.back() < static_cast<std::size_t>(kPlaceVariants));
  assert(recordStarts_.size() * kPlaceVariants <= (std::size_t{1} << kPlaceBits));
  variantStarts_.push_back(static_cast<std::uint32_t>(words_.size()));
}

void WordIndex::addWord(std::string_view word) {
  assert(!variantStarts_.empty() && variantStarts_.size() > recordStarts_.back());
  assert(words_.size() - variantStarts_.back() < static_cast<std::size_t>(kMaxVariantWordsHeld));
  const WordId id = intern(word);
  words_.push_back(id);
  // Counted for updatePlaces, which gives each key's list its room at once:
  // one posting more unless this variant already holds the key.
  const WordId key = keys_[id];
  const auto variant = static_cast<Place>(variantStarts_.size());
  if (lastVariantOfKey_[key] != variant) {
    lastVariantOfKey_[key] = variant;
    ++postingsToAdd_[key];
  }
}

void WordIndex::dropRecordsFrom(int record) {
  const auto first = static_cast<std::size_t>(record);
  if (first >= size()) return;
  const std::size_t firstVariant = recordStarts_[first];
  const std::size_t firstWord =
      firstVariant < variantStarts_.size() ? variantStarts_[firstVariant] : words_.size();
  // Postings are added in order, so the dropped words are counted in the
  // last posting of each key.
  for (std::size_t k = indexedWords_; k > firstWord; --k) {
    std::vector<Posting>& postings = places_[keys_[words_[k - 1]]];
    if (timesOf(postings.back()) > 1) {
      postings.back() -= Posting{1} << kPostingCountBits;
    } else {
      postings.pop_back();
    }
  }
  indexedWords_ = std::min(indexedWords_, firstWord);
  words_.resize(firstWord);
  variantStarts_.resize(firstVariant);
  recordStarts_.resize(first);
}

void WordIndex::updatePlaces() {
  const std::size_t first = indexedWords_;
  if (first == words_.size()) return;
  // The variant and the record of word `first`: the last ones starting at or
  // before it (empty ones start where the next one does).
  const std::size_t firstG = static_cast<std::size_t>(
      std::upper_bound(variantStarts_.begin(), variantStarts_.end(), first) -
      variantStarts_.begin() - 1);
  const std::size_t firstR = static_cast<std::size_t>(
      std::upper_bound(recordStarts_.begin(), recordStarts_.end(), firstG) - recordStarts_.begin() -
      1);
  std::size_t g = firstG;
  std::size_t r = firstR;
  // Moves g and r to the variant and record of word k; gives its place.
  const auto placeAt = [&](std::size_t k) {
    while (g + 1 < variantStarts_.size() && variantStarts_[g + 1] <= k) ++g;
    while (r + 1 < recordStarts_.size() && recordStarts_[r + 1] <= g) ++r;
    return placeOf(static_cast<int>(r), static_cast<int>(g - recordStarts_[r]));
  };
  const auto wordsIn = [&](std::size_t variant) {
    const std::size_t end =
        variant + 1 < variantStarts_.size() ? variantStarts_[variant + 1] : words_.size();
    return static_cast<int>(end - variantStarts_[variant]);
  };
  // A variant indexed in part last time has grown: its postings so far are
  // the last of their keys, and get its new word count.
  for (std::size_t k = variantStarts_[firstG]; k < first; ++k) {
    Posting& posting = places_[keys_[words_[k]]].back();
    posting = postingOf(placeIn(posting), timesOf(posting), wordsIn(firstG));
  }
  // Many words at once (a whole base): each key's list is given its room
  // once, instead of growing step by step.
  const bool many = words_.size() - first > 4096;
  for (std::size_t key = 0; key < places_.size(); ++key) {
    if (many && postingsToAdd_[key] > 0) {
      places_[key].reserve(places_[key].size() + postingsToAdd_[key]);
    }
    postingsToAdd_[key] = 0;
  }
  for (std::size_t k = first; k < words_.size();) {
    const Place place = placeAt(k);
    const int words = wordsIn(g);
    const std::size_t end = std::min<std::size_t>(variantStarts_[g] + words, words_.size());
    for (; k < end; ++k) {
      std::vector<Posting>& postings = places_[keys_[words_[k]]];
      if (!postings.empty() && placeIn(postings.back()) == place) {
        postings.back() += Posting{1} << kPostingCountBits;
      } else {
        postings.push_back(postingOf(place, 1, words));
      }
    }
  }
  indexedWords_ = words_.size();
}

WordId WordIndex::findKey(std::string_view word) const {
  if (buckets_.empty()) return kNoWord;
  const std::uint32_t hash = foldedHash(word);
  const std::size_t mask = buckets_.size() - 1;
  for (std::size_t i = hash & mask; buckets_[i].id != kNoWord; i = (i + 1) & mask) {
    if (buckets_[i].hash == hash && equalsIgnoringLatinCase(text(buckets_[i].id), word)) {
      return keys_[buckets_[i].id];
    }
  }
  return kNoWord;
}

WordId WordIndex::intern(std::string_view word) {
  const std::uint32_t hash = foldedHash(word);
  if (!buckets_.empty()) {
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t i = hash & mask; buckets_[i].id != kNoWord; i = (i + 1) & mask) {
      if (buckets_[i].hash == hash && text(buckets_[i].id) == word) return buckets_[i].id;
    }
  }
  WordId key = kNoWord;
  if (hasLatinCapital(word)) {
    std::string folded(word);
    for (char& c : folded) c = foldLatin(c);
    key = intern(folded);
  }
  const WordId id = insert(word, hash);
  keys_.push_back(key == kNoWord ? id : key);
  return id;
}

WordId WordIndex::insert(std::string_view word, std::uint32_t hash) {
  if ((keys_.size() + 1) * 2 > buckets_.size()) grow();
  const auto id = static_cast<WordId>(keys_.size());
  texts_.append(word);
  textStarts_.push_back(static_cast<std::uint32_t>(texts_.size()));
  places_.emplace_back();
  postingsToAdd_.push_back(0);
  lastVariantOfKey_.push_back(UINT32_MAX);
  const std::size_t mask = buckets_.size() - 1;
  std::size_t i = hash & mask;
  while (buckets_[i].id != kNoWord) i = (i + 1) & mask;
  buckets_[i] = {hash, id};
  return id;
}

void WordIndex::grow() {
  std::vector<Bucket> old = std::move(buckets_);
  buckets_.assign(std::max<std::size_t>(64, old.size() * 2), Bucket{0, kNoWord});
  const std::size_t mask = buckets_.size() - 1;
  for (const Bucket& bucket : old) {
    if (bucket.id == kNoWord) continue;
    std::size_t i = bucket.hash & mask;
    while (buckets_[i].id != kNoWord) i = (i + 1) & mask;
    buckets_[i] = bucket;
  }
}

std::size_t WordIndex::bytesHeld() const {
  std::size_t bytes = texts_.capacity() + capacityBytes(textStarts_) + capacityBytes(keys_) +
                      capacityBytes(buckets_) + capacityBytes(places_) + capacityBytes(words_) +
                      capacityBytes(variantStarts_) + capacityBytes(recordStarts_);
  for (const std::vector<Posting>& postings : places_) bytes += capacityBytes(postings);
  return bytes;
}

bool operator==(const WordIndex& a, const WordIndex& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const WordIndex::Record ra = a[i];
    const WordIndex::Record rb = b[i];
    if (ra.size() != rb.size()) return false;
    for (std::size_t v = 0; v < ra.size(); ++v) {
      const WordIndex::Variant va = ra[v];
      const WordIndex::Variant vb = rb[v];
      if (va.size() != vb.size()) return false;
      for (std::size_t w = 0; w < va.size(); ++w) {
        if (va[w] != vb[w]) return false;
      }
    }
  }
  return true;
}

}  // namespace zorvan
