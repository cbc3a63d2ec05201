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
// for each variant its number of words, and the words.
struct RecordBatch {
  int firstRecord = 0;
  std::vector<std::uint8_t> recordVariants;
  std::vector<std::uint8_t> variantSizes;
  std::vector<HeldWord> words;

  // Empties the batch, keeping its room.
  void clear() {
    recordVariants.clear();
    variantSizes.clear();
    words.clear();
  }
};

// The ids of short words looked up lately. Most of a base's words are short
// and frequent, and one compare finds them here instead of in the index's
// table. A word of up to seven bytes and its length fit one 64-bit number,
// which tells it from every other word; ids never change, so what is
// remembered stays true.
class RecentWords {
 public:
  RecentWords() : slots_(kSlots, Slot{kEmpty, kNoWord}) {}

  static constexpr int kShortBytes = 7;
  static bool isShort(const HeldWord& word) { return word.view().size() <= kShortBytes; }
  static std::uint64_t keyOf(const HeldWord& word) {
    return held_word::laneOf(word, 0) | (std::uint64_t{word.view().size()} << 56);
  }

  // The id of the short word with this key, or kNoWord when not remembered.
  WordId find(std::uint64_t key) const {
    const Slot& slot = slots_[slotOf(key)];
    return slot.key == key ? slot.id : kNoWord;
  }
  void remember(std::uint64_t key, WordId id) { slots_[slotOf(key)] = Slot{key, id}; }

 private:
  struct Slot {
    std::uint64_t key;
    WordId id;
  };
  static constexpr int kSlotBits = 12;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  // No short word has this key: its length byte would be 0xFF.
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static std::size_t slotOf(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
  }
  std::vector<Slot> slots_;
};

// Adds batches of records to an index, as parsing them would.
class BatchIndexer {
 public:
  explicit BatchIndexer(WordIndex* index) : index_(index) {}
  void add(const RecordBatch& batch);

 private:
  WordIndex* index_;
  RecentWords recent_;
  // Room kept from batch to batch: every word's id, and the words not
  // remembered (where they are in the batch, their texts, hashes and ids).
  std::vector<WordId> ids_;
  std::vector<std::uint32_t> missed_;
  std::vector<HeldWord> missedWords_;
  std::vector<std::uint32_t> missedHashes_;
  std::vector<WordId> missedIds_;
};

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
