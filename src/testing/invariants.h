// What no file, no phrase, no command and no fault may ever break, checked
// from outside: the capacities of ChatState's tables, and the records of the
// knowledge base. Used by the tests and the fuzz targets alike, so it needs
// nothing but the core.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "state/chat_state.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

namespace zorvan::testing {

// "" when every table of state is within its capacity and agrees with its
// counters; otherwise what is broken, for the failure message.
inline std::string brokenTableLimit(const ChatState& s) {
  const auto at = [](const char* what, std::size_t i) { return what + std::to_string(i); };
  if (s.recordCount < 0 || s.recordCount > kMaxRecords) return "recordCount";
  if (s.initialRecordCount < 0 || s.initialRecordCount > s.recordCount) return "initialRecordCount";
  const auto records = static_cast<std::size_t>(s.recordCount);
  if (s.answers.size() < records || s.questions.size() < records ||
      s.variantCounts.size() < records || s.variantWordCounts.size() < records ||
      s.variantWords.size() < records) {
    return "a per-record table shorter than recordCount";
  }
  for (std::size_t i = 0; i < records; ++i) {
    if (s.answers[i].size() > kMaxRecordTextBytes) return at("answer of record ", i);
    if (s.questions[i].size() > kMaxQuestionBytes) return at("question part of record ", i);
    const int variants = s.variantCounts[i];
    if (variants < 0 || variants > kMaxVariants) return at("variant count of record ", i);
    if (s.variantWords[i].size() < static_cast<std::size_t>(variants)) {
      return at("variants held for record ", i);
    }
    for (int v = 0; v < variants; ++v) {
      const int words = s.variantWordCounts[i][v];
      if (words < 1 || words > kMaxVariantWords) return at("word count in record ", i);
      const auto variant = s.variantWords[i][v];
      if (variant.size() < static_cast<std::size_t>(words)) return at("words held in record ", i);
      for (int w = 0; w < words; ++w) {
        if (variant[w].size() > kMaxWordBytes) return at("a word too long in record ", i);
      }
    }
  }
  if (s.stopWordCount < 0 || s.stopWordCount > kMaxStopWords ||
      s.stopWords.size() < static_cast<std::size_t>(s.stopWordCount)) {
    return "stopWordCount";
  }
  for (int i = 0; i < s.stopWordCount; ++i) {
    if (s.stopWords[i].size() > kMaxWordBytes) return at("stop word ", i);
  }
  if (s.inputWordCount < 0 || s.inputWordCount > kMaxInputWords ||
      s.inputWords.size() < static_cast<std::size_t>(s.inputWordCount)) {
    return "inputWordCount";
  }
  for (int i = 0; i < s.inputWordCount; ++i) {
    if (s.inputWords[i].size() > kMaxWordBytes) return at("input word ", i);
  }
  return "";
}

// The records held by the bytes of a knowledge-base file, one per line read
// whole, sorted: two files hold the same records, whatever their order, when
// these are equal.
inline std::vector<std::string> sortedRecords(std::string_view diskBytes) {
  std::vector<std::string> records = splitMarkedLines(fromDiskText(diskBytes), kWholeLines);
  std::sort(records.begin(), records.end());
  return records;
}

}  // namespace zorvan::testing
