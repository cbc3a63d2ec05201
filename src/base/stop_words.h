// Stop words ("Iskluchenie.txt"): words of the person's phrase that count for
// nothing in matching. Held as read, not normalised.
#pragma once

#include <string_view>

#include "core/chat_state.h"

namespace zorvan {

// Reads the file into stopWords from stopWordCount on, one word of at most 19
// bytes per line, and holds at most 500. A missing file gives no stop words.
void loadStopWords(ChatState* state);

// Whether the (normalised) word equals one of the stop words, Latin case aside.
bool isStopWord(const ChatState& state, std::string_view word);

}  // namespace zorvan
