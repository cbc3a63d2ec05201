// Loading a large base on two threads: one reads the records and splits
// them into words, the other looks the words up in the word index. The
// words pass between them in batches of records, through a queue that holds
// a few batches at most, so that memory stays small.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "base/word_index.h"

namespace zorvan {

// The words of a run of records: for each record its number of variants,
// for each variant its number of words, and the words, with their hashes
// or none.
struct RecordBatch {
  int firstRecord = 0;
  std::vector<std::uint8_t> recordVariants;
  std::vector<std::uint8_t> variantSizes;
  std::vector<HeldWord> words;
  std::vector<std::uint32_t> hashes;

  // Empties the batch, keeping its room.
  void clear() {
    recordVariants.clear();
    variantSizes.clear();
    words.clear();
    hashes.clear();
  }
};

// Adds the batch's records to the index, as parsing them would.
void indexBatch(const RecordBatch& batch, WordIndex* index);

class BatchQueue {
 public:
  explicit BatchQueue(std::size_t capacity) : capacity_(capacity) {}

  // Waits while the queue is full. False, and the batch dropped, once the
  // queue is closed.
  bool push(RecordBatch batch);
  // Waits for a batch; nothing once the queue is closed and empty.
  std::optional<RecordBatch> pop();
  // No batch comes after this; waiting pushes and pops return.
  void close();

  // Batches go round: a popped one, done with, is given back and taken
  // again, empty, for the next records, so that their room is not made
  // afresh for every batch.
  void giveBack(RecordBatch batch);
  RecordBatch takeEmpty();

 private:
  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<RecordBatch> batches_;
  std::vector<RecordBatch> empty_;
  bool closed_ = false;
};

}  // namespace zorvan
