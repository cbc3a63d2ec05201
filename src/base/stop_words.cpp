#include "base/stop_words.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text/latin_case.h"
#include "text/marked_line_reader.h"

namespace zorvan {

void loadStopWords(KnowledgeBase* base, const DataFolder& folder) {
  // Only the entries the list has room for are read: the rest of the file,
  // however large, can change nothing.
  const std::size_t room =
      static_cast<std::size_t>(kMaxStopWords - std::min(base->stopWordCount, kMaxStopWords));
  std::vector<std::string> words;
  readFirstMarkedLines(dataFilePath(folder, kStopWordFileName), kStopWordLineBuffer,
                       kStopWordLineBuffer, room, &words);
  base->stopWords.resize(base->stopWordCount);
  for (std::string& word : words) {
    if (base->stopWordCount >= kMaxStopWords) break;
    base->stopWords.push_back(std::move(word));
    ++base->stopWordCount;
  }
}

bool isStopWord(const KnowledgeBase& base, std::string_view word) {
  for (int i = 0; i < base.stopWordCount; ++i) {
    if (equalsIgnoringLatinCase(base.stopWords[i], word)) return true;
  }
  return false;
}

}  // namespace zorvan
