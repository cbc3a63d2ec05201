#include "base/word_index.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "text/latin_case.h"

namespace zorvan {
namespace {

template <typename T, typename Allocator>
std::size_t capacityBytes(const std::vector<T, Allocator>& v) {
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
  return Variant(this, words_.from(first), end - first);
}

void WordIndex::reserve(std::size_t words, std::size_t variants, std::size_t records) {
  // Distinct words are far fewer than words, but how many cannot be told
  // beforehand: room for as many as a large base of varied text has keeps
  // the entries from being copied as they grow, and costs no memory until
  // it is used.
  const std::size_t distinct = std::min<std::size_t>(known_.size() + words, kReservedWords);
  known_.reserve(distinct);
  keys_.reserve(distinct);
  marks_.reserve(distinct);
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
  // Every variant ever begun has a number of its own, so that a key's mark
  // never holds one that a dropped variant had.
  if (++variantSerial_ == UINT32_MAX) {
    for (KeyMark& mark : marks_) mark.lastVariant = 0;
    variantSerial_ = 1;
  }
}

void WordIndex::addWord(std::string_view word) {
  assert(!variantStarts_.empty() && variantStarts_.size() > recordStarts_.back());
  assert(words_.size() - variantStarts_.back() < static_cast<std::size_t>(kMaxVariantWordsHeld));
  const WordId id = intern(HeldWord::of(word));
  words_.append(std::span<const WordId>(&id, 1));
  count(id);
}

void WordIndex::addVariant(std::span<const HeldWord> words) {
  assert(words.size() <= static_cast<std::size_t>(kMaxVariantWordsHeld));
  std::array<std::uint32_t, kMaxVariantWordsHeld> hashes;
  for (std::size_t w = 0; w < words.size(); ++w) hashes[w] = hashOf(words[w]);
  std::array<WordId, kMaxVariantWordsHeld> ids;
  lookUp(words, std::span<const std::uint32_t>(hashes.data(), words.size()), ids.data());
  addVariantOf(std::span<const WordId>(ids.data(), words.size()));
}

void WordIndex::lookUp(std::span<const HeldWord> words, std::span<const std::uint32_t> hashes,
                       WordId* ids) {
  assert(hashes.size() == words.size());
  // With a large table most of the time goes to waiting for its memory: a
  // word's bucket is asked for kAhead words before it is needed, and the
  // entry it leads to half as many words before, so that the waits overlap.
  // A small table stays in the nearest cache anyway.
  constexpr std::size_t kAhead = 8;
  const std::size_t n = words.size();
  const bool large = buckets_.size() > kCachedBuckets;
  if (large) {
    for (std::size_t w = 0; w < std::min(n, kAhead); ++w) {
      __builtin_prefetch(&buckets_[hashes[w] & (buckets_.size() - 1)]);
    }
  }
  for (std::size_t w = 0; w < n; ++w) {
    // The table may have grown with a new word: its size is read afresh.
    const std::size_t mask = buckets_.size() - 1;
    if (large) {
      if (w + kAhead < n) __builtin_prefetch(&buckets_[hashes[w + kAhead] & mask]);
      if (w + kAhead / 2 < n) {
        const WordId ahead = buckets_[hashes[w + kAhead / 2] & mask].id;
        if (ahead != kNoWord) __builtin_prefetch(&known_[ahead]);
      }
    }
    // Found at once most of the time; a word not yet known, or one a
    // colliding word has pushed along, is taken the long way (which may
    // grow the table).
    WordId id = kNoWord;
    if (!buckets_.empty()) {
      const Bucket& bucket = buckets_[hashes[w] & mask];
      if (bucket.hash == hashes[w] && bucket.id != kNoWord && known_[bucket.id].text == words[w]) {
        id = bucket.id;
      }
    }
    ids[w] = id != kNoWord ? id : intern(words[w], foldedWord(words[w]), hashes[w]);
  }
}

void WordIndex::addVariantOf(std::span<const WordId> ids) {
  assert(ids.size() <= static_cast<std::size_t>(kMaxVariantWordsHeld));
  startVariant();
  words_.append(ids);
  for (const WordId id : ids) count(id);
}

void WordIndex::count(WordId id) {
  // Counted for updatePlaces, which gives each key's list its room at once:
  // one posting more unless this variant already holds the key (without a
  // branch, as variants repeat words at random).
  KeyMark& mark = marks_[keys_[id]];
  mark.postingsToAdd += mark.lastVariant != variantSerial_;
  mark.lastVariant = variantSerial_;
}

void WordIndex::dropRecordsFrom(int record) {
  const auto first = static_cast<std::size_t>(record);
  if (first >= size()) return;
  const std::size_t firstVariant = recordStarts_[first];
  const std::size_t firstWord =
      firstVariant < variantStarts_.size() ? variantStarts_[firstVariant] : words_.size();
  // Postings are added in order, so the dropped words are counted in the
  // last posting of each key.
  if (indexedWords_ > firstWord + kManyWords) allLengthsChanged_ = true;
  for (std::size_t k = indexedWords_; k > firstWord; --k) {
    if (!allLengthsChanged_) lengthsChanged(k - 1);
    Known& entry = known_[keys_[words_[k - 1]]];
    Posting& last = postings_[entry.end - 1];
    if (timesOf(last) > 1) {
      last -= kOneMoreTime;
    } else {
      --entry.end;
    }
  }
  indexedWords_ = std::min(indexedWords_, firstWord);
  words_.shrinkTo(firstWord);
  variantStarts_.resize(firstVariant);
  recordStarts_.resize(first);
  refreshByLength();
}

void WordIndex::updatePlaces() {
  const std::size_t first = indexedWords_;
  if (first == words_.size()) return;
  // The variant and the record of word `first`: the last ones starting at or
  // before it (empty ones start where the next one does).
  const std::size_t g = static_cast<std::size_t>(
      std::upper_bound(variantStarts_.begin(), variantStarts_.end(), first) -
      variantStarts_.begin() - 1);
  const std::size_t r = recordOfVariant(g);
  // A variant indexed in part last time has grown: its postings so far are
  // the last of their keys, and get its new word count.
  const auto grownSize = static_cast<int>(variantEnd(g) - variantStarts_[g]);
  for (std::size_t k = variantStarts_[g]; k < first; ++k) {
    Posting& posting = postings_[known_[keys_[words_[k]]].end - 1];
    posting = postingOf(placeIn(posting), timesOf(posting), grownSize);
  }
  // Many words at once (a whole base): every list is given its room in one
  // go, instead of moving lists that fill up.
  const bool many = words_.size() - first > kManyWords;
  if (many) {
    layOut();
    allLengthsChanged_ = true;
  } else {
    for (std::size_t k = variantStarts_[g]; k < words_.size(); ++k) lengthsChanged(k);
  }
  const std::size_t variants = variantStarts_.size();
  if (!(many && first == variantStarts_[g] && words_.size() - first >= kTwoThreadPlaces &&
        placeOnTwoThreads(g, variants))) {
    placeForward(g, r, variants);
  }
  indexedWords_ = words_.size();
  for (KeyMark& mark : marks_) mark.postingsToAdd = 0;
  // Lists moved to the end leave gaps; once they are half the postings,
  // closing them is worth a pass.
  if (gaps_ > 4096 && gaps_ * 2 > postings_.size()) layOut();
  refreshByLength();
}

void WordIndex::lengthsChanged(std::size_t k) {
  const WordId key = keys_[words_[k]];
  // Only keys with many postings are sorted by length: the others need no
  // note unless they grew to have many.
  const Known& entry = known_[key];
  if (entry.end - entry.begin + marks_[key].postingsToAdd >= kByLengthPostings ||
      byLength_.contains(key)) {
    lengthsChanged_.push_back(key);
  }
}

void WordIndex::refreshByLength() {
  if (allLengthsChanged_) {
    byLength_.clear();
    for (std::size_t key = 0; key < known_.size(); ++key) {
      const Known& entry = known_[key];
      if (entry.end - entry.begin >= kByLengthPostings) sortByLength(static_cast<WordId>(key));
    }
  } else {
    std::sort(lengthsChanged_.begin(), lengthsChanged_.end());
    lengthsChanged_.erase(std::unique(lengthsChanged_.begin(), lengthsChanged_.end()),
                          lengthsChanged_.end());
    for (const WordId key : lengthsChanged_) sortByLength(key);
  }
  lengthsChanged_.clear();
  allLengthsChanged_ = false;
}

void WordIndex::sortByLength(WordId key) {
  const std::span<const Posting> postings = postingsOf(key);
  if (postings.size() < kByLengthPostings) {
    byLength_.erase(key);
    return;
  }
  // Variants all of one length gain nothing from the order. (Tested without
  // a branch, so that the compiler can take many postings a step: on a base
  // of long variants every list is long and of one length.)
  constexpr Posting kWordsBits = postingOf(0, 0, kMaxVariantWordsHeld);
  Posting otherLengths = 0;
  for (const Posting posting : postings) otherLengths |= (posting ^ postings.front()) & kWordsBits;
  if (otherLengths == 0) {
    byLength_.erase(key);
    return;
  }
  byLength_[key].assign(postings);
}

std::size_t WordIndex::variantEnd(std::size_t variant) const {
  return variant + 1 < variantStarts_.size() ? variantStarts_[variant + 1] : words_.size();
}

void WordIndex::placeForward(std::size_t firstVariant, std::size_t record, std::size_t endVariant) {
  for (std::size_t g = firstVariant; g < endVariant; ++g) {
    while (record + 1 < recordStarts_.size() && recordStarts_[record + 1] <= g) ++record;
    const std::size_t end = variantEnd(g);
    const Place at = placeOf(static_cast<int>(record), static_cast<int>(g - recordStarts_[record]));
    const auto words = static_cast<int>(end - variantStarts_[g]);
    for (std::size_t k = std::max<std::size_t>(variantStarts_[g], indexedWords_); k < end; ++k) {
      place(keys_[words_[k]], at, words);
    }
  }
}

bool WordIndex::placeOnTwoThreads(std::size_t firstVariant, std::size_t endVariant) {
  // Each list has exactly the room its new postings take (the marks that
  // counted them are never stale), so the variants up to the middle word
  // can fill the lists from their start while those after it fill them
  // from their end down, on another thread: the two meet in every list.
  const std::size_t middleWord = (variantStarts_[firstVariant] + words_.size()) / 2;
  const std::size_t middle = static_cast<std::size_t>(
      std::upper_bound(variantStarts_.begin() + static_cast<std::ptrdiff_t>(firstVariant),
                       variantStarts_.begin() + static_cast<std::ptrdiff_t>(endVariant),
                       middleWord) -
      variantStarts_.begin());
  if (middle <= firstVariant || middle >= endVariant) return false;
  // Neither thread writes to known_ meanwhile: each keeps where it writes
  // in a table of its own, and both only read the keys, so that no cache
  // line goes back and forth between them.
  std::vector<Cursor> up(known_.size());
  std::vector<Cursor> down(known_.size());
  for (std::size_t id = 0; id < known_.size(); ++id) {
    const Known& entry = known_[id];
    // The lists hold only earlier records' postings, so the first word of
    // every key starts a posting of its own.
    up[id] = {entry.end, kNoPlace, 0};
    down[id] = {entry.limit, kNoPlace, 0};
  }
  std::thread lower;
  try {
    lower = std::thread(
        [&] { words_.withIds([&](auto ids) { placeBackward(ids, middle, endVariant, &down); }); });
  } catch (const std::system_error&) {
    return false;
  }
  words_.withIds([&](auto ids) { placeUpward(ids, firstVariant, middle, &up); });
  lower.join();
  for (std::size_t key = 0; key < known_.size(); ++key) {
    assert(up[key].next == down[key].next);
    known_[key].end = known_[key].limit;
  }
  return true;
}

std::size_t WordIndex::recordOfVariant(std::size_t variant) const {
  return static_cast<std::size_t>(
      std::upper_bound(recordStarts_.begin(), recordStarts_.end(), variant) -
      recordStarts_.begin() - 1);
}

template <typename Ids>
void WordIndex::placeUpward(Ids ids, std::size_t firstVariant, std::size_t endVariant,
                            std::vector<Cursor>* cursors) {
  std::vector<Cursor>& up = *cursors;
  std::size_t record = recordOfVariant(firstVariant);
  for (std::size_t g = firstVariant; g < endVariant; ++g) {
    while (record + 1 < recordStarts_.size() && recordStarts_[record + 1] <= g) ++record;
    const std::size_t end = variantEnd(g);
    const Place at = placeOf(static_cast<int>(record), static_cast<int>(g - recordStarts_[record]));
    const auto words = static_cast<int>(end - variantStarts_[g]);
    for (std::size_t k = variantStarts_[g]; k < end; ++k) {
      // A word the variant held already adds to its posting, which is
      // written again: no branch, as a variant repeats its words at random.
      Cursor& cursor = up[keys_[ids[k]]];
      const bool again = cursor.last == at;
      cursor.times = again ? cursor.times + 1 : 1;
      cursor.next -= again;
      postings_[cursor.next++] = postingOf(at, static_cast<int>(cursor.times), words);
      cursor.last = at;
    }
  }
}

template <typename Ids>
void WordIndex::placeBackward(Ids ids, std::size_t firstVariant, std::size_t endVariant,
                              std::vector<Cursor>* cursors) {
  std::vector<Cursor>& down = *cursors;
  std::size_t record = recordOfVariant(endVariant - 1);
  for (std::size_t g = endVariant; g-- > firstVariant;) {
    while (recordStarts_[record] > g) --record;
    const std::size_t end = variantEnd(g);
    const Place at = placeOf(static_cast<int>(record), static_cast<int>(g - recordStarts_[record]));
    const auto words = static_cast<int>(end - variantStarts_[g]);
    for (std::size_t k = end; k-- > variantStarts_[g];) {
      Cursor& cursor = down[keys_[ids[k]]];
      const bool again = cursor.last == at;
      cursor.times = again ? cursor.times + 1 : 1;
      cursor.next += again;
      postings_[--cursor.next] = postingOf(at, static_cast<int>(cursor.times), words);
      cursor.last = at;
    }
  }
}

void WordIndex::place(WordId key, Place at, int words) {
  Known& entry = known_[key];
  if (entry.end > entry.begin && placeIn(postings_[entry.end - 1]) == at) {
    postings_[entry.end - 1] += kOneMoreTime;
    return;
  }
  if (entry.end == entry.limit) moveToEnd(&entry);
  postings_[entry.end++] = postingOf(at, 1, words);
}

void WordIndex::moveToEnd(Known* entry) {
  const std::uint32_t size = entry->end - entry->begin;
  const std::uint32_t room = std::max<std::uint32_t>(4, 2 * size);
  const auto begin = static_cast<std::uint32_t>(postings_.size());
  postings_.resize(postings_.size() + room);
  std::copy(postings_.begin() + entry->begin, postings_.begin() + entry->end,
            postings_.begin() + begin);
  gaps_ += entry->limit - entry->begin;
  *entry = Known{entry->text, begin, begin + size, begin + room};
}

void WordIndex::layOut() {
  std::size_t total = 0;
  for (std::size_t key = 0; key < known_.size(); ++key) {
    total += known_[key].end - known_[key].begin + marks_[key].postingsToAdd;
  }
  // Every posting of the new layout is written below or by the placing
  // that follows, so its memory is not zeroed first: a whole base's lists
  // are then first touched by the threads that fill them.
  std::vector<Posting, UnzeroedAllocator<Posting>> laidOut(total);
  std::uint32_t next = 0;
  for (std::size_t key = 0; key < known_.size(); ++key) {
    Known& entry = known_[key];
    const std::uint32_t size = entry.end - entry.begin;
    std::copy(postings_.begin() + entry.begin, postings_.begin() + entry.end,
              laidOut.begin() + next);
    entry.begin = next;
    entry.end = next + size;
    entry.limit = entry.end + marks_[key].postingsToAdd;
    next = entry.limit;
  }
  postings_ = std::move(laidOut);
  gaps_ = 0;
}

WordId WordIndex::findKey(std::string_view word) const {
  // No held word is longer, so a longer one equals none.
  if (buckets_.empty() || word.size() > kMaxHeldWordBytes) return kNoWord;
  const HeldWord folded = foldedWord(HeldWord::of(word));
  const std::uint32_t hash = foldedHash(folded);
  const std::size_t mask = buckets_.size() - 1;
  for (std::size_t i = hash & mask; buckets_[i].id != kNoWord; i = (i + 1) & mask) {
    if (buckets_[i].hash == hash && foldedWord(known_[buckets_[i].id].text) == folded) {
      return keys_[buckets_[i].id];
    }
  }
  return kNoWord;
}

WordId WordIndex::intern(const HeldWord& word) {
  const HeldWord folded = foldedWord(word);
  return intern(word, folded, foldedHash(folded));
}

WordId WordIndex::intern(const HeldWord& word, const HeldWord& folded, std::uint32_t hash) {
  if (!buckets_.empty()) {
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t i = hash & mask; buckets_[i].id != kNoWord; i = (i + 1) & mask) {
      if (buckets_[i].hash == hash && known_[buckets_[i].id].text == word) return buckets_[i].id;
    }
  }
  // A spelling with Latin capitals has the key of its folded spelling, which
  // is known from now on too.
  const WordId key = folded == word ? kNoWord : intern(folded);
  return insert(word, hash, key);
}

WordId WordIndex::insert(const HeldWord& word, std::uint32_t hash, WordId key) {
  if ((known_.size() + 1) * 2 > buckets_.size()) grow();
  const auto id = static_cast<WordId>(known_.size());
  known_.push_back(Known{word, 0, 0, 0});
  keys_.push_back(key == kNoWord ? id : key);
  marks_.push_back(KeyMark{0, 0});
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
  std::size_t byLengthBytes = 0;
  for (const auto& [key, held] : byLength_) byLengthBytes += held.capacityBytes();
  return capacityBytes(known_) + capacityBytes(keys_) + capacityBytes(marks_) +
         capacityBytes(buckets_) + capacityBytes(postings_) + words_.capacityBytes() +
         capacityBytes(variantStarts_) + capacityBytes(recordStarts_) + byLengthBytes;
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
