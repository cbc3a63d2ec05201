#include "base/knowledge_base.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/record_batches.h"
#include "base/record_text.h"
#include "base/variant_split.h"
#include "base/word_index.h"
#include "text/file_lock.h"
#include "text/marked_line_reader.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

namespace zorvan {

static_assert(kMaxVariants <= kPlaceVariants, "a word's place has room for every variant");
static_assert(kMaxVariantWords <= kMaxVariantWordsHeld, "a posting has room for every word count");

namespace {

// Sizes the per-record tables for this many records.
void growTables(ChatState* state, int records) {
  ChatState& s = *state;
  s.answers.resize(records);
  s.questions.resize(records);
  s.variantCounts.resize(records);
  s.variantWordCounts.resize(records);
}

// A record text's answer and question part, cut as memory holds them.
RecordTextParts storedParts(std::string_view text) {
  RecordTextParts parts = splitRecordText(text.substr(0, kMaxRecordTextBytes));
  parts.questions = parts.questions.substr(0, kMaxQuestionBytes);
  return parts;
}

// Bases from this size on are loaded on two threads (see record_batches.h);
// for a smaller one, starting a thread costs about what it saves.
constexpr std::uintmax_t kTwoThreadBytes = 256 * 1024;
// A batch is handed over once it holds this many words: about a hundred
// records of a usual base, ten of the longest. Fewer handovers mean fewer
// waits for the other thread to wake, and a few batches still fit the
// cache nearest each thread.
constexpr std::size_t kBatchWords = 4096;
constexpr std::size_t kBatchesQueued = 4;

// Gives the tables their room once for a base of the file's size (each
// word takes at least a byte and its blank, each variant its "#"), never
// more than the tables can hold: growing step by step would copy them and
// touch twice the memory.
// Returns the file's size (0 when it cannot be told).
std::uintmax_t reserveForFile(ChatState* state) {
  ChatState& s = *state;
  std::error_code ec;
  const std::uintmax_t bytes =
      std::filesystem::file_size(hostPath(dataFilePath(s, kBaseFileName)), ec);
  if (ec) return 0;
  constexpr std::uintmax_t kMaxWords =
      std::uintmax_t{kMaxRecords} * kMaxVariants * kMaxVariantWords;
  constexpr std::uintmax_t kMaxVariantsHeld = std::uintmax_t{kMaxRecords} * kMaxVariants;
  const auto words = static_cast<std::size_t>(std::min(bytes / 2 + 1, kMaxWords));
  const auto variants = static_cast<std::size_t>(std::min(bytes / 2 + 1, kMaxVariantsHeld));
  const auto records =
      static_cast<std::size_t>(std::min<std::uintmax_t>(bytes / 2 + 1, kMaxRecords));
  s.variantWords.reserve(words, variants, records);
  s.answers.reserve(records);
  s.questions.reserve(records);
  s.variantCounts.reserve(records);
  s.variantWordCounts.reserve(records);
  return bytes;
}

// Parses the record text of currentRecord: its answer into answers, its
// question part into questions, and the variants and their words.
void parseRecordText(ChatState* state, std::string_view text) {
  ChatState& s = *state;
  const RecordTextParts parts = storedParts(text);
  s.currentQuestions.assign(parts.questions);
  s.answers[s.currentRecord].assign(parts.answer);
  splitVariants(state);
  s.questions[s.currentRecord].assign(s.currentQuestions);
}

// What reading the base's lines gave.
struct LinesRead {
  int records = 0;
  // Lines after the first kMaxRecords, counted.
  std::size_t left = 0;
  FileStatus status = FileStatus::ok;
};

// The reading half of loading: reads the records, fills their rows of the
// record tables (answers, questions, variantCounts, variantWordCounts) as
// parseRecordText would, and hands their words to deliver in batches, in
// record order; deliver takes the batch's records and leaves it empty.
// Touches nothing else of the state, so that the words can be looked up on
// another thread meanwhile. Stops early when deliver returns false.
template <typename Deliver>
LinesRead readRecords(ChatState* state, MarkedLineReader* reader, Deliver deliver) {
  ChatState& s = *state;
  LinesRead read;
  RecordBatch batch;
  QuestionPartReader variants;
  std::string line;
  bool delivering = true;
  while (read.records < kMaxRecords && reader->next(&line)) {
    const int record = read.records++;
    growTables(state, read.records);
    const RecordTextParts parts = storedParts(line);
    s.answers[record].assign(parts.answer);
    s.questions[record].assign(parts.questions);
    variants.start(s.questions[record]);
    int variant = 0;
    std::array<HeldWord, kMaxVariantWords> words;
    for (; variant < kMaxVariants; ++variant) {
      const int count = variants.next(words);
      if (count == 0) break;
      batch.words.insert(batch.words.end(), words.begin(), words.begin() + count);
      batch.variantSizes.push_back(static_cast<std::uint8_t>(count));
      s.variantWordCounts[record][variant] = count;
    }
    s.variantCounts[record] = variant;
    batch.recordVariants.push_back(static_cast<std::uint8_t>(variant));
    if (batch.words.size() >= kBatchWords) {
      delivering = deliver(&batch);
      if (!delivering) break;
      batch.firstRecord = read.records;
    }
  }
  if (delivering && !batch.recordVariants.empty()) deliver(&batch);
  // Lines past the capacity stay in the file; only memory has no room.
  while (delivering && reader->next(nullptr)) ++read.left;
  read.status = reader->status();
  return read;
}

// Reads the records and indexes their words, on two threads when the base
// is large and a second thread can be had.
LinesRead readAndIndex(ChatState* state, MarkedLineReader* reader, bool large) {
  WordIndex& index = state->variantWords;
  if (large) {
    BatchQueue queue(kBatchesQueued);
    LinesRead read;
    std::exception_ptr readingFailed;
    std::thread reading;
    try {
      reading = std::thread([&] {
        try {
          read = readRecords(state, reader, [&](RecordBatch* batch) {
            if (!queue.push(std::move(*batch))) return false;
            *batch = queue.takeEmpty();
            return true;
          });
        } catch (...) {
          readingFailed = std::current_exception();
        }
        queue.close();
      });
    } catch (const std::system_error&) {
      // No second thread: everything on this one, below.
    }
    if (reading.joinable()) {
      try {
        BatchIndexer indexer(&index);
        while (std::optional<RecordBatch> batch = queue.pop()) {
          indexer.add(*batch);
          queue.giveBack(std::move(*batch));
        }
      } catch (...) {
        queue.close();
        reading.join();
        throw;
      }
      reading.join();
      if (readingFailed) std::rethrow_exception(readingFailed);
      return read;
    }
  }
  BatchIndexer indexer(&index);
  return readRecords(state, reader, [&](RecordBatch* batch) {
    indexer.add(*batch);
    batch->clear();
    return true;
  });
}

}  // namespace

std::size_t loadKnowledgeBase(ChatState* state) {
  ChatState& s = *state;
  // Read line by line: each record is parsed as it is read, and only the
  // bytes a record can hold are kept, so a huge or damaged file costs time
  // to read past but no memory.
  MarkedLineReader reader(dataFilePath(s, kBaseFileName), kWholeLines, kMaxRecordTextBytes);
  s.recordCount = 0;
  s.parseFrom = 0;
  s.currentRecord = 0;
  parseRecords(state);
  const bool large = reserveForFile(state) >= kTwoThreadBytes;
  const LinesRead read = readAndIndex(state, &reader, large);
  s.recordCount = read.records;
  s.currentRecord = read.records;
  std::size_t left = read.left;
  if (read.status != FileStatus::ok) {
    // A file that could not be read to its end gives an empty base, as one
    // that could not be opened does.
    s.recordCount = 0;
    left = 0;
  }
  // Every record is parsed: this only sizes the tables and indexes the words.
  s.parseFrom = s.recordCount;
  parseRecords(state);
  s.parseFrom = 0;
#if defined(__GLIBC__)
  // The batches, made on the reading thread, and the tables of the threads
  // that placed the words are freed by now, but the memory pools keep their
  // room: give it back.
  if (large) malloc_trim(0);
#endif
  return left;
}

void parseRecords(ChatState* state) {
  ChatState& s = *state;
  growTables(state, s.recordCount);
  // Records from parseFrom on are parsed afresh: drop their old words, and
  // their scores, which the word index no longer leads to.
  s.variantWords.dropRecordsFrom(s.parseFrom);
  if (s.matchCounts.size() > static_cast<std::size_t>(s.parseFrom)) {
    s.matchCounts.resize(s.parseFrom);
  }
  for (s.currentRecord = s.parseFrom; s.currentRecord < s.recordCount; ++s.currentRecord) {
    const std::string text = std::move(s.answers[s.currentRecord]);
    parseRecordText(state, text);
  }
  s.variantWords.updatePlaces();
}

void splitVariants(ChatState* state) {
  ChatState& s = *state;
  s.variantWords.startRecord(s.currentRecord);
  // The whole question part is read in one go, variant after variant; each
  // variant's words as splitWords would split it out of variantBuffer.
  QuestionPartReader reader(s.currentQuestions);
  std::array<HeldWord, kMaxVariantWords> words;
  for (s.currentVariant = 0; s.currentVariant < kMaxVariants; ++s.currentVariant) {
    const int count = reader.next(words);
    if (count == 0) break;
    s.variantWords.addVariant(std::span<const HeldWord>(words.data(), count));
    s.variantWordCounts[s.currentRecord][s.currentVariant] = count;
  }
  s.variantCounts[s.currentRecord] = s.currentVariant;
}

void splitWords(ChatState* state) {
  ChatState& s = *state;
  std::array<HeldWord, kMaxVariantWords> words;
  const int count = splitVariantText(s.variantBuffer, words);
  s.variantWords.addVariant(std::span<const HeldWord>(words.data(), count));
  s.variantWordCounts[s.currentRecord][s.currentVariant] = count;
}

std::string recordTextAt(const ChatState& state, int i) {
  std::string text = state.answers[i];
  if (!state.questions[i].empty()) text.append("#").append(state.questions[i]);
  return text;
}

namespace {

// The records the learning walk has passed, newest first, to find where it
// stands once the records have changed.
std::vector<std::string> passedByWalk(const ChatState& s) {
  std::vector<std::string> passed;
  for (int i = std::min(s.learningCursor, s.recordCount - 1); i >= 0; --i) {
    passed.push_back(recordTextAt(s, i));
  }
  return passed;
}

// What memory changes must keep pointing at: the learning walk's records
// and the latest reply's records, by text.
struct Pointers {
  std::vector<std::string> passed;
  std::string best;
  std::string given;
};

std::string textOrNothing(const ChatState& s, int i) {
  return i >= 0 && i < s.recordCount ? recordTextAt(s, i) : std::string();
}

Pointers pointersOf(const ChatState& s) {
  return {passedByWalk(s), textOrNothing(s, s.lastReplyBest), textOrNothing(s, s.lastReplyGiven)};
}

// The walk on the newest passed record still held (before the first record
// when none is); the latest reply's records where their texts are now (-1
// when gone).
void placePointers(ChatState* state, const Pointers& pointers) {
  ChatState& s = *state;
  if (s.learningCursor < 0 && pointers.best.empty() && pointers.given.empty()) return;
  std::unordered_map<std::string, int> at;
  for (int i = 0; i < s.recordCount; ++i) at.emplace(recordTextAt(s, i), i);
  const auto find = [&](const std::string& text) {
    const auto found = at.find(text);
    return text.empty() || found == at.end() ? -1 : found->second;
  };
  s.lastReplyBest = find(pointers.best);
  s.lastReplyGiven = find(pointers.given);
  if (s.learningCursor < 0) return;
  s.learningCursor = -1;
  for (const std::string& text : pointers.passed) {
    if (const int found = find(text); found >= 0) {
      s.learningCursor = found;
      break;
    }
  }
}

}  // namespace

void reloadKnowledgeBase(ChatState* state) {
  ChatState& s = *state;
  const Pointers pointers = pointersOf(s);
  s.scoredKeys.clear();
  s.scoredFromWords = 0;
  s.candidates.clear();
  s.nearMissIndex = NearMissIndex();
  s.nearMissCounts.clear();
  s.nearMissPlaces.clear();
  loadKnowledgeBase(state);
  s.initialRecordCount = s.recordCount;
  placePointers(state, pointers);
}

void followBaseRecords(ChatState* state, const std::vector<std::string>& records) {
  ChatState& s = *state;
  const Pointers pointers = pointersOf(s);
  const int count = static_cast<int>(std::min<std::size_t>(records.size(), kMaxRecords));
  // Memory stays as it is up to the first record that differs from the
  // file; from there on it is parsed afresh, as teaching parses its record.
  int from = 0;
  const int same = std::min(count, s.recordCount);
  while (from < same && recordTextAt(s, from) == records[from]) ++from;
  s.candidates.clear();
  s.answers.resize(count);
  for (int i = from; i < count; ++i) s.answers[i] = records[i];
  s.recordCount = count;
  s.parseFrom = from;
  parseRecords(state);
  s.parseFrom = 0;
  s.initialRecordCount = s.recordCount;
  placePointers(state, pointers);
}

}  // namespace zorvan
