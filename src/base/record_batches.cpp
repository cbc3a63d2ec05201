#include "base/record_batches.h"

#include <span>
#include <utility>

namespace zorvan {

void indexBatch(const RecordBatch& batch, WordIndex* index, RecentWords* recent) {
  // Short words remembered are found at once; the others are looked up in
  // the index all together, in order (so that new words get their ids in
  // the order they come), then short ones among them are remembered.
  const std::span<const HeldWord> words(batch.words);
  std::vector<WordId> ids(words.size());
  std::vector<std::uint32_t> missed;
  std::vector<HeldWord> missedWords;
  std::vector<std::uint32_t> missedHashes;
  for (std::size_t w = 0; w < words.size(); ++w) {
    if (RecentWords::isShort(words[w])) {
      ids[w] = recent->find(RecentWords::keyOf(words[w]));
      if (ids[w] != kNoWord) continue;
    }
    missed.push_back(static_cast<std::uint32_t>(w));
    missedWords.push_back(words[w]);
    missedHashes.push_back(batch.hashes.empty() ? WordIndex::hashOf(words[w]) : batch.hashes[w]);
  }
  std::vector<WordId> missedIds(missed.size());
  index->lookUp(missedWords, missedHashes, missedIds.data());
  for (std::size_t m = 0; m < missed.size(); ++m) {
    const HeldWord& word = words[missed[m]];
    ids[missed[m]] = missedIds[m];
    if (RecentWords::isShort(word)) recent->remember(RecentWords::keyOf(word), missedIds[m]);
  }
  std::size_t variant = 0;
  std::size_t word = 0;
  for (std::size_t r = 0; r < batch.recordVariants.size(); ++r) {
    index->startRecord(batch.firstRecord + static_cast<int>(r));
    for (int v = 0; v < batch.recordVariants[r]; ++v) {
      const std::size_t size = batch.variantSizes[variant++];
      index->addVariantOf(std::span<const WordId>(ids).subspan(word, size));
      word += size;
    }
  }
}

bool BatchQueue::push(RecordBatch batch) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return closed_ || batches_.size() < capacity_; });
  if (closed_) return false;
  batches_.push_back(std::move(batch));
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
