// KnowledgeBase: the knowledge base as memory holds it, with the stop words
// and the indexes built over its words; and the trail the latest teaching
// left in "Baza.bzk".
//
// The tables have fixed capacities (the constants below). They are limits,
// not allocations: storage grows with what is held and never past a limit.
// All text is Windows-1251.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "base/forbidden_words.h"
#include "base/near_miss_index.h"
#include "base/word_index.h"

namespace zorvan {

inline constexpr int kMaxRecords = 10000;
inline constexpr int kMaxVariants = 20;
inline constexpr int kMaxVariantWords = 20;
inline constexpr std::size_t kMaxWordBytes = 19;
inline constexpr int kMaxStopWords = 500;
inline constexpr std::size_t kMaxRecordTextBytes = 9999;
inline constexpr std::size_t kMaxQuestionBytes = 2999;

// Line buffers of the marker-line reader: a stop word is at most 19 bytes.
inline constexpr std::size_t kStopWordLineBuffer = 20;

struct KnowledgeBase {
  // One entry per record held (at most kMaxRecords). answers[i] holds the
  // whole record text until record i is parsed, then its answer part;
  // questions[i] its question part, variants joined by "#".
  std::vector<std::string> answers;
  std::vector<std::string> questions;
  int recordCount = 0;
  int initialRecordCount = 0;
  // Per record: the number of variants; per variant: the number of words
  // that take part in matching, and those words, normalised:
  // variantWords[i][v][w] reads word w of variant v of record i. Each
  // distinct word is held once, and variantWords also indexes, for every
  // word, the variants that hold it.
  std::vector<int> variantCounts;
  std::vector<std::array<int, kMaxVariants>> variantWordCounts;
  WordIndex variantWords;

  // Stop words, as read (not normalised).
  std::vector<std::string> stopWords;
  int stopWordCount = 0;

  // Words no answer may hold ("Zapret.txt"); empty when the folder has no list.
  ForbiddenWords forbiddenWords;

  // What the variants' words are like, for the second look at a phrase (see
  // reply/near_miss.h): built from variantWords when first needed and
  // brought up to date before each use.
  NearMissIndex nearMissIndex;
};

// What the latest teaching left in "Baza.bzk", for forgetting it.
struct TeachingTrail {
  // 1 once the base was reordered since the latest teaching.
  int baseReordered = 1;
  // 1 when the next reorder leaves out the record taught last.
  int forgetLastRecord = 0;
  // The record text that the latest teaching appended to "Baza.bzk", so that
  // forgetting takes out that record and never one another copy of the
  // program appended after it; empty when that teaching could not append it.
  std::string lastAppendedRecord;
};

}  // namespace zorvan
