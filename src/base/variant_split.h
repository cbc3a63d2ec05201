// Splitting the text of one question variant into the words the index holds.
#pragma once

#include <span>
#include <string_view>

#include "base/word_index.h"
#include "core/chat_state.h"

namespace zorvan {

// Splits text at every blank, so doubled, leading and trailing blanks give
// empty words, and writes the first kMaxVariantWords words into words, each
// cut to kMaxWordBytes bytes and normalised as normaliseWord does. Returns
// how many it wrote (at least one: an empty text is one empty word).
int splitVariantText(std::string_view text, std::span<HeldWord, kMaxVariantWords> words);

}  // namespace zorvan
