// Splitting a record's question part into its variants, and each variant
// into the words the index holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/knowledge.h"
#include "base/word_index.h"

namespace zorvan {

// Reads the variants of a question part in turn: a variant is a run of text
// between "#"s (empty runs are no variant). Its words are split at every
// blank, so doubled, leading and trailing blanks give empty words; the first
// kMaxVariantWords are held, each cut to kMaxWordBytes bytes and normalised
// as normaliseWord does.
class QuestionPartReader {
 public:
  QuestionPartReader() = default;
  explicit QuestionPartReader(std::string_view questions) { start(questions); }
  // Reads this question part from its first variant on, keeping the room
  // of the one read before.
  void start(std::string_view questions);

  // Writes the next variant's words into words and returns how many (at
  // least one); 0 when no variant is left.
  int next(std::span<HeldWord, kMaxVariantWords> words);

 private:
  // The text and, after it, 16 "#": most words are read sixteen bytes at
  // once, and this keeps every such read inside the text's copy.
  std::string padded_;
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

// The words of one variant's text, as QuestionPartReader gives them; the
// text holds no "#". An empty text is one empty word.
int splitVariantText(std::string_view text, std::span<HeldWord, kMaxVariantWords> words);

}  // namespace zorvan
