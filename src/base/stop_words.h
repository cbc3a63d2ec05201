// Stop words ("Iskluchenie.txt"): words of the person's phrase that count for
// nothing in matching. Held as read, not normalised.
#pragma once

#include <string_view>

#include "base/knowledge.h"
#include "core/data_files.h"

namespace zorvan {

// Reads the file in folder into stopWords from stopWordCount on, one word of
// at most 19 bytes per line, and holds at most 500. A missing file gives no
// stop words.
void loadStopWords(KnowledgeBase* base, const DataFolder& folder);

// Whether the (normalised) word equals one of the stop words, Latin case aside.
bool isStopWord(const KnowledgeBase& base, std::string_view word);

}  // namespace zorvan
