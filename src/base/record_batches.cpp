/*
 * Turns batches of split words into index entries, and hands the batches from one thread to
 * another. An indexer resolves all of a batch's words to ids first, then replays its records and
 * variants over those ids. The queue guards its full and its spare batches with one mutex; closing
 * it refuses new batches but lets those already queued be popped.
 */
#include "base/record_batches.h"

#include <span>
#include <utility>

namespace zorvan {

void BatchIndexer::add(const RecordBatch& batch) {
  // Short words remembered are found at once; the others are looked up in
  // the index all together, in order (so that new words get their ids in
  // the order they come), then short ones among them are remembered.
  const std::size_t n = batch.words.size();
  // The arrays only grow, so they may be longer than this batch; the spans below pass just the
  // first misses entries.
  if (ids_.size() < n) {
    ids_.resize(n);
    missed_.resize(n);
    missedWords_.resize(n);
    missedHashes_.resize(n);
    missedIds_.resize(n);
  }
  const HeldWord* words = batch.words.data();
  WordId* ids = ids_.data();
  std::size_t misses = 0;
  for (std::size_t w = 0; w < n; ++w) {
    if (RecentWords::isShort(words[w])) {
      ids[w] = recent_.find(RecentWords::keyOf(words[w]));
      if (ids[w] != kNoWord) continue;
    }
    missed_[misses] = static_cast<std::uint32_t>(w);
    missedWords_[misses] = words[w];
    missedHashes_[misses] = WordIndex::hashOf(words[w]);
    ++misses;
  }
  index_->lookUp(std::span<const HeldWord>(missedWords_.data(), misses),
                 std::span<const std::uint32_t>(missedHashes_.data(), misses), missedIds_.data());
  // Remembering happens only now, so a new short word that comes twice in one batch is missed
  // twice and goes to lookUp twice.
  for (std::size_t m = 0; m < misses; ++m) {
    const HeldWord& word = missedWords_[m];
    ids[missed_[m]] = missedIds_[m];
    if (RecentWords::isShort(word)) recent_.remember(RecentWords::keyOf(word), missedIds_[m]);
  }
  // Both positions run on through the whole batch: sizes 2 and 3 take ids 0 to 1, then 2 to 4.
  std::size_t variant = 0;
  std::size_t word = 0;
  for (std::size_t r = 0; r < batch.recordVariants.size(); ++r) {
    index_->startRecord(batch.firstRecord + static_cast<int>(r));
    for (int v = 0; v < batch.recordVariants[r]; ++v) {
      const std::size_t size = batch.variantSizes[variant++];
      index_->addVariantOf(std::span<const WordId>(ids + word, size));
      word += size;
    }
  }
}

bool BatchQueue::push(RecordBatch batch) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return closed_ || batches_.size() < capacity_; });
  if (closed_) return false;
  batches_.push_back(std::move(batch));
  // Pushes and pops wait on the same condition, so waking just one thread could wake the wrong
  // kind.
  changed_.notify_all();
  return true;
}

std::optional<RecordBatch> BatchQueue::pop() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return closed_ || !batches_.empty(); });
  if (batches_.empty()) return std::nullopt;
  RecordBatch batch = std::move(batches_.front());
  batches_.pop_front();
  changed_.notify_all();
  return batch;
}

void BatchQueue::giveBack(RecordBatch batch) {
  // Emptied before the lock is taken. firstRecord keeps its old value, so whoever fills the batch
  // again must set it.
  batch.clear();
  const std::lock_guard lock(mutex_);
  empty_.push_back(std::move(batch));
}

RecordBatch BatchQueue::takeEmpty() {
  const std::lock_guard lock(mutex_);
  if (empty_.empty()) return RecordBatch{};
  RecordBatch batch = std::move(empty_.back());
  empty_.pop_back();
  return batch;
}

void BatchQueue::close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

}  // namespace zorvan
